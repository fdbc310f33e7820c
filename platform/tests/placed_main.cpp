// A program whose described place leaves its window partly off the screen: it prints where the
// window shows and ends. The test holds that against where it must show.

#include "platform/application.h"
#include "platform/halt.h"

#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <string>

namespace {

class TPlaced : public TForm {
public:
    void FormCreate(TObject*)
    {
        // Once the loop runs, the window has been placed and shown.
        QTimer::singleShot(0, this, [this] {
            const QRect frame = frameGeometry();
            const QRect area = screen()->availableGeometry();
            std::printf("window at %d,%d, %d x %d, on a screen of %d x %d\n", frame.x(), frame.y(),
                        frame.width(), frame.height(), area.width(), area.height());
            Halt();
        });
    }

protected:
    void Publish(TPublished& p) override { p.Method("FormCreate", this, &TPlaced::FormCreate); }
};

} // namespace

int main(int argc, char* argv[])
{
    TPlaced* form = nullptr;
    Application->Initialize(argc, argv);
    Application->CreateForm(form, std::string("test/") + (argc > 1 ? argv[1] : "") + ".form");
    return Application->Run();
}
