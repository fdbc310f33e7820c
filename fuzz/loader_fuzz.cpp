// The form loader on any text: it builds the form, or it reports a fault in the description.
// Every object that the text names is a field of the form, so that loading goes to its end.

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/form_reader.h"

#include <QApplication>
#include <cstdint>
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

class TAnyForm : public TForm {
public:
    explicit TAnyForm(std::vector<std::string> names) : m_names(std::move(names)) {}

    std::map<std::string, TComponent*> fields;

    void Notify(TObject*) {}
    void MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
    void KeyDown(TObject*, Word&, TShiftState) {}

protected:
    void Publish(TPublished& p) override
    {
        for (const std::string& name : m_names)
            p.Field(name, fields[name]);
        for (const char* name : {"FormCreate", "Button1Click", "start1Click", "koniec1Click",
                                 "Timer1Timer"})
            p.Method(name, this, &TAnyForm::Notify);
        p.Method("Image1MouseDown", this, &TAnyForm::MouseDown);
        p.Method("FormKeyDown", this, &TAnyForm::KeyDown);
    }

private:
    std::vector<std::string> m_names;
};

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
    std::vector<std::string> names;
    try {
        collectNames(readFormDescription("fuzz.form", text), names);
    } catch (const FormError&) {
        return 0;
    }
    TAnyForm form(names);
    try {
        form.LoadText("fuzz.form", text);
    } catch (const FormError&) {
        return 0;
    }
    // As a program does first with its image: the picture, the size of the control.
    for (const auto& [name, component] : form.fields)
        if (auto* image = dynamic_cast<TImage*>(component)) {
            image->Canvas();
            break;
        }
    return 0;
}
