#pragma once

#include "platform/form.h"

#include <string>
#include <vector>

class QApplication;

// The program's one application object: start-up, the main form, the message loop, the title.
class TApplication {
public:
    // Makes the Qt application behind the start-up guard unless one exists already (as in
    // tests). A start the program cannot honour, no display to open among them, ends it in one
    // line with exit code 1.
    void Initialize(int& argc, char** argv);

    // Creates a form of class T from its embedded description, sets ref before its OnCreate
    // runs. A fault in the description is reported and ends the program with exit code 2.
    template <class T>
    void CreateForm(T*& ref, const std::string& description)
    {
        T* form = new T;
        ref = form;
        m_forms.push_back(form);
        loadOrExit(*form, description);
    }

    // Shows the main form and runs the message loop until it closes, then shuts down.
    int Run();
    // Destroys the forms and the Qt application while the rest of the program still stands: the
    // only place that destroys it, never a static destructor.
    void Shutdown();

    const std::string& Title() const { return m_title; }
    void destroyForms();

private:
    void loadOrExit(TForm& form, const std::string& description);

    QApplication* m_app = nullptr;
    std::vector<TForm*> m_forms;
    std::string m_title;
};

extern TApplication* const Application;

// The program file's name without folder and extension, its first character kept and the rest
// in lower case.
std::string titleFromFileName(const std::string& path);
