// Random play of Vornel: flags stay 0 or 1, and the move number is one more than the marks placed.

#include "fuzz/play.h"
#include "platform/runtime.h"
#include "vornel/main_form.h"

#include <QApplication>

namespace {

// Within 14 pixels of a cell's centre on this axis, as the board takes a press.
bool onACell(int v)
{
    return v > 0 && v < 300 && v % 30 != 0;
}

class VornelPlay : public Play {
public:
    VornelPlay() : Play("vornel") {}

protected:
    TForm* start(Bytes&) override
    {
        Form1 = nullptr;
        canvas = nullptr;
        moveNumber = 0;
        for (auto& row : cells)
            for (Cell& c : row)
                c = {};
        m_marks = 0;
        Application->CreateForm(Form1, "vornel/main_form.form");
        return Form1;
    }

    bool gameEvent(Bytes&, int kind) override
    {
        switch (kind) {
        case 0:
            // A click while a pop-up is open (the edit box's menu) only closes the pop-up.
            m_buttonPressed = !QApplication::activePopupWidget();
            click(Form1->Button1);
            return true;
        case 1:
            click(Form1->RadioButton1);
            return true;
        case 2:
            click(Form1->RadioButton2);
            return true;
        default:
            return false;
        }
    }

    void check() override
    {
        for (const Press& p : presses())
            m_marks += onACell(p.x) && onACell(p.y);
        for (const auto& row : cells)
            for (const Cell& c : row)
                if (c.hasCircle > 1 || c.hasCross > 1)
                    broken("a cell's flag is neither 0 nor 1");
        if (moveNumber != m_marks + 1)
            broken("the move number is not one more than the marks placed");
        if (m_buttonPressed && Form1->Edit1->Text() != IntToStr(moveNumber))
            broken("Button1 did not copy the move number");
        m_buttonPressed = false;
    }

    TImage* image() override { return Form1->Image1; }

private:
    int m_marks = 0;
    bool m_buttonPressed = false;
};

} // namespace

PLAY_FUZZ_TARGET(VornelPlay)
