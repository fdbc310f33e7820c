/*
 * Declares a builder that is tied to a TForm and keeps its published set, name index and component
 * list as its own members.
 */
#pragma once

#include "component.h"
#include "form_reader.h"
#include "published.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class TForm;

// Turns the blocks of a description into components, properties and bound handlers.
class FormBuilder {
public:
    FormBuilder(TForm& form, const std::string& file);

    void build(const FormBlock& root);

    // The list is returned by reference, so it lasts only as long as the builder.
    const std::vector<TComponent*>& components() const { return m_components; }

private:
    void applyProperties(TComponent& component, const FormBlock& block);
    void buildChild(TComponent& parent, const FormBlock& block);

    TForm& m_form;
    // Held by reference, so the string must outlive the builder.
    const std::string& m_file;
    TPublished m_published;
    std::map<std::string, TComponent*> m_byName;
    std::vector<TComponent*> m_components;
    std::set<std::string> m_bound;
};
