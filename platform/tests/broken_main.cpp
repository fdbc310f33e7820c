// A program whose embedded description is faulty: it must stop at start-up.

#include "platform/application.h"

namespace {

class TBroken : public TForm {
protected:
    void Publish(TPublished&) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    TBroken* form = nullptr;
    Application->Initialize(argc, argv);
    Application->CreateForm(form, "test/broken.form");
    return Application->Run();
}
