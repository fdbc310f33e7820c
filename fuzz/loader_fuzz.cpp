// The form loader on any text: it builds the form, or it reports a fault in the description at a
// line of the text. Every object that the text names is a field of the form, so that loading goes
// to its end; a form built has every handler bound that its lines name, and every control placed
// and sized within the bounds of a description.

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/form/reader.h"
#include "platform/menus.h"
#include "platform/timer.h"

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

void collectNames(const FormBlock& block, std::vector<std::string>& names)
{
    for (const FormBlock& child : block.children) {
        names.push_back(child.name.text);
        collectNames(child, names);
    }
}

[[noreturn]] void broken(const std::string& what)
{
    std::fprintf(stderr, "loader: %s\n", what.c_str());
    std::abort();
}

class TAnyForm : public TForm {
public:
    explicit TAnyForm(std::vector<std::string> names) : m_names(std::move(names)) {}

    std::map<std::string, TComponent*> fields;
    // The handler that ran last, by its published name.
    std::string called;

    void FormCreate(TObject*) { called = "FormCreate"; }
    void Button1Click(TObject*) { called = "Button1Click"; }
    void start1Click(TObject*) { called = "start1Click"; }
    void koniec1Click(TObject*) { called = "koniec1Click"; }
    void Timer1Timer(TObject*) { called = "Timer1Timer"; }
    void MouseDown(TObject*, TMouseButton, TShiftState, int, int) { called = "Image1MouseDown"; }
    void KeyDown(TObject*, Word&, TShiftState) { called = "FormKeyDown"; }

protected:
    void Publish(TPublished& p) override
    {
        for (const std::string& name : m_names)
            p.Field(name, fields[name]);
        p.Method("FormCreate", this, &TAnyForm::FormCreate);
        p.Method("Button1Click", this, &TAnyForm::Button1Click);
        p.Method("start1Click", this, &TAnyForm::start1Click);
        p.Method("koniec1Click", this, &TAnyForm::koniec1Click);
        p.Method("Timer1Timer", this, &TAnyForm::Timer1Timer);
        p.Method("Image1MouseDown", this, &TAnyForm::MouseDown);
        p.Method("FormKeyDown", this, &TAnyForm::KeyDown);
    }

private:
    std::vector<std::string> m_names;
};

// Runs the handler that the key binds on the component, if bound; false when it is not.
bool runBound(TAnyForm& form, TComponent* c, const std::string& key)
{
    Word code = 0;
    if (key == "OnCreate" && c == &form && form.OnCreate)
        return form.OnCreate(c), true;
    if (key == "OnKeyDown" && c == &form && form.OnKeyDown)
        return form.OnKeyDown(c, code, {}), true;
    if (auto* image = dynamic_cast<TImage*>(c); image && key == "OnMouseDown" && image->OnMouseDown)
        return image->OnMouseDown(c, mbLeft, {}, 0, 0), true;
    if (auto* button = dynamic_cast<TButton*>(c); button && key == "OnClick" && button->OnClick)
        return button->OnClick(c), true;
    if (auto* item = dynamic_cast<TMenuItem*>(c); item && key == "OnClick" && item->OnClick)
        return item->OnClick(c), true;
    if (auto* timer = dynamic_cast<TTimer*>(c); timer && key == "OnTimer" && timer->OnTimer)
        return timer->OnTimer(c), true;
    return false;
}

// Every event the block's lines name binds the handler named after it, the last one where the
// event is named twice; a value is never an event's key but the menu's name, which is skipped.
void checkHandlers(TAnyForm& form, const FormBlock& block, TComponent* c,
                   const std::vector<std::string>& names)
{
    std::map<std::string, const Token*> bound;
    for (const std::vector<Token>& line : block.lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const std::string& key = line[i].text;
            if (line[i].quoted)
                continue;
            if (key == "Menu")
                ++i;
            else if (key == "OnCreate" || key == "OnKeyDown" || key == "OnMouseDown" ||
                     key == "OnClick" || key == "OnTimer")
                bound[key] = &line[++i];
        }
    for (const auto& [key, handler] : bound) {
        const std::string at = "line " + std::to_string(handler->line) + ": " + key;
        form.called.clear();
        if (!runBound(form, c, key))
            broken(at + " bound nothing");
        if (form.called != handler->text)
            broken(at + " ran " + form.called + ", not " + handler->text);
    }
    for (const FormBlock& child : block.children)
        // A name given twice leaves its field with one of the objects only.
        if (std::count(names.begin(), names.end(), child.name.text) == 1)
            checkHandlers(form, child, form.fields.at(child.name.text), names);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    // Never destroyed: the fuzzer ends the process, and Qt must not be torn down under it.
    new QApplication(qtArgc, qtArgv);
    Application->Initialize(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto checkFault = [&](const FormError& e) {
        if (e.file != "fuzz.form" || e.line < 1 || e.line > lines)
            broken("a fault at " + e.file + ":" + std::to_string(e.line) + ", not a line of the " +
                   std::to_string(lines) + " of fuzz.form: " + e.what());
    };
    std::vector<std::string> names;
    FormBlock root;
    try {
        root = readFormDescription("fuzz.form", text);
        collectNames(root, names);
    } catch (const FormError& e) {
        checkFault(e);
        return 0;
    }
    TAnyForm form(names);
    try {
        form.loadText("fuzz.form", text);
    } catch (const FormError& e) {
        checkFault(e);
        return 0;
    }
    checkHandlers(form, root, &form, names);
    for (const auto& [name, component] : form.fields)
        if (auto* control = dynamic_cast<QWidget*>(component)) {
            const QRect g = control->geometry();
            if (!kPlaces.contains(g.x()) || !kPlaces.contains(g.y()) ||
                !kSizes.contains(g.width()) || !kSizes.contains(g.height()))
                broken(name + " placed or sized beyond a description's bounds");
        }
    // As a program does first with its image: the picture, the size of the control.
    for (const auto& [name, component] : form.fields)
        if (auto* image = dynamic_cast<TImage*>(component)) {
            image->Canvas();
            break;
        }
    return 0;
}
