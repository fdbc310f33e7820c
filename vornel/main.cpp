/*
 * Initializes the application, creates its one form and returns what Run returns.
 */
#include "vornel/main_form.h"

#include "platform/application.h"

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    Application->CreateForm(Form1, "vornel/main_form.form");
    return Application->Run();
}
