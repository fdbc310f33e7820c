#pragma once

#include "platform/form/component.h"
#include "platform/form/published.h"
#include "platform/form/reader.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class QWidget;

// Turns the blocks of a description into components, properties and bound handlers. The root
// block describes the form itself, whose controls go into client.
class FormBuilder {
public:
    FormBuilder(TComponent& form, QWidget* client, const TPublished& published,
                const std::string& file);

    void build(const FormBlock& root);

    // Every component made, in the order of the description, and one by its name.
    const std::vector<TComponent*>& components() const { return m_components; }
    TComponent* find(const std::string& name) const;

private:
    void applyProperties(TComponent& component, const FormBlock& block);
    void buildChild(TComponent& parent, const FormBlock& block);

    TComponent& m_form;
    QWidget* m_client;
    const TPublished& m_published;
    const std::string& m_file;
    std::map<std::string, TComponent*> m_byName;
    std::vector<TComponent*> m_components;
    std::set<std::string> m_bound;
};
