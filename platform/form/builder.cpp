/*
 * Walks a tree of FormBlocks depth first and turns it into live components. For each block
 * buildChild makes the object, reads its properties, hands it to its parent, binds it to a
 * published field and then goes on to the child blocks. The name index, the component list and the
 * set of bound names grow along the way, and build checks that set against the published fields at
 * the end. Faults leave as FormError with the line of the block or word concerned.
 */
#include "platform/form/builder.h"

#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/timer.h"

#include <functional>
#include <memory>

namespace {

// A control is made in the widget that will hold it, so that it starts with the font it shows.
std::unique_ptr<TComponent> createComponent(const std::string& className, QWidget* parent)
{
    static const std::map<std::string, std::function<TComponent*(QWidget*)>> classes = {
        {"TImage", [](QWidget* p) { return new TImage(p); }},
        {"TButton", [](QWidget* p) { return new TButton(p); }},
        {"TEdit", [](QWidget* p) { return new TEdit(p); }},
        {"TRadioGroup", [](QWidget* p) { return new TRadioGroup(p); }},
        {"TRadioButton", [](QWidget* p) { return new TRadioButton(p); }},
        {"TLabel", [](QWidget* p) { return new TLabel(p); }},
        {"TMainMenu", [](QWidget*) { return new TMainMenu; }},
        {"TMenuItem", [](QWidget*) { return new TMenuItem; }},
        {"TTimer", [](QWidget*) { return new TTimer; }},
    };
    auto it = classes.find(className);
    return it == classes.end() ? nullptr : std::unique_ptr<TComponent>(it->second(parent));
}

} // namespace

// The form, the published set and the file name are held by reference, so they must outlive the
// builder.
FormBuilder::FormBuilder(TComponent& form, QWidget* client, const TPublished& published,
                         const std::string& file)
    : m_form(form), m_client(client), m_published(published), m_file(file)
{
}

TComponent* FormBuilder::find(const std::string& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

void FormBuilder::build(const FormBlock& root)
{
    m_form.Name = root.name.text;
    applyProperties(m_form, root);
    for (const FormBlock& child : root.children)
        buildChild(m_form, child);
    // Runs after the whole tree is built, since a field may be bound at any depth. A published
    // field without an object would leave the form class with a pointer that was not set here.
    for (const auto& [field, bind] : m_published.fields())
        if (!m_bound.count(field))
            throw FormError(m_file, root.name.line, field,
                            "no object in the description for field");
}

void FormBuilder::applyProperties(TComponent& component, const FormBlock& block)
{
    for (const std::vector<Token>& line : block.lines) {
        // The reader advances next through a reference: for Left 16 Top 8 the first reader takes
        // tokens 0 and 1, and the second starts at 2. Its constructor always consumes the key, so
        // the loop ends even when a property reads no value.
        std::size_t next = 0;
        while (next < line.size()) {
            PropertyReader reader(m_file, line, next, m_published);
            component.setProperty(reader);
        }
    }
}

void FormBuilder::buildChild(TComponent& parent, const FormBlock& block)
{
    // The form is recognised by address and lends its client widget, a control lends its own
    // widget, and for other parents, such as a menu, the holder stays null.
    QWidget* holder = &parent == &m_form ? m_client : nullptr;
    if (auto* control = dynamic_cast<TControl*>(&parent))
        holder = control->widget();
    std::unique_ptr<TComponent> owned = createComponent(block.className.text, holder);
    if (!owned)
        throw FormError(m_file, block.className.line, block.className.text, "unknown class");
    const std::string& name = block.name.text;
    // The form's own name is not in m_byName, so it needs its own test.
    if (m_byName.count(name) || name == m_form.Name)
        throw FormError(m_file, block.name.line, name, "a second object named");
    owned->Name = name;
    applyProperties(*owned, block);
    // Properties are already set when the parent sees the child. On refusal owned still holds the
    // component and destroys it as the exception leaves.
    if (!parent.insertChild(owned.get()))
        throw FormError(m_file, block.className.line, block.className.text,
                        "cannot be placed in its parent:");
    TComponent* component = owned.release(); // now owned by its Qt parent
    m_byName[name] = component;
    // Added before its children are built, so a parent precedes its descendants in components().
    m_components.push_back(component);
    const auto field = m_published.fields().find(name);
    if (field == m_published.fields().end())
        throw FormError(m_file, block.name.line, name, "no field in the form class for");
    // The binder casts to the field's type; on a mismatch it leaves the field null and returns
    // false.
    if (!field->second(component))
        throw FormError(m_file, block.className.line, block.className.text,
                        "the form class's field is not of class");
    m_bound.insert(name);
    for (const FormBlock& child : block.children)
        buildChild(*component, child);
}
