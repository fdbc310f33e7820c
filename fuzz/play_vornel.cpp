// Random play of Vornel: a press on a cell marks it for the mover, circles on odd moves and crosses
// on even ones, and nothing else marks a cell; the move number is one more than the marks placed.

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
        for (auto& row : m_marked)
            for (Marked& m : row)
                m = {};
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
        for (const QPoint& p : presses())
            if (onACell(p.x()) && onACell(p.y())) {
                Marked& m = m_marked[p.y() / 30][p.x() / 30];
                (m_marks % 2 == 0 ? m.circle : m.cross) = true;
                ++m_marks;
            }
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col) {
                const Cell& c = cells[row][col];
                const Marked& m = m_marked[row][col];
                if (c.hasCircle != (m.circle ? 1 : 0) || c.hasCross != (m.cross ? 1 : 0))
                    broken("a cell's marks are not those that the presses on it made");
            }
        if (moveNumber != m_marks + 1)
            broken("the move number is not one more than the marks placed");
        if (m_buttonPressed && Form1->Edit1->Text() != IntToStr(moveNumber))
            broken("Button1 did not copy the move number");
        m_buttonPressed = false;
    }

    TImage* image() override { return Form1->Image1; }

private:
    struct Marked {
        bool circle, cross;
    };
    int m_marks = 0;
    Marked m_marked[10][10] = {}; // [row][column]
    bool m_buttonPressed = false;
};

} // namespace

PLAY_FUZZ_TARGET(VornelPlay)
