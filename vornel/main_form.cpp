#include "vornel/main_form.h"

#include "platform/runtime.h"
#include "platform/translation.h"
#include "vornel/words.h"

#include <string>

TForm1* Form1 = nullptr;
TCanvas* canvas = nullptr;
int moveNumber = 0;
Board cells = {};
int lastRow = 0;
int lastCol = 0;

void TForm1::Publish(TPublished& p)
{
    p.Field("Image1", Image1);
    p.Field("Button1", Button1);
    p.Field("Edit1", Edit1);
    p.Field("RadioGroup1", RadioGroup1);
    p.Field("RadioButton1", RadioButton1);
    p.Field("RadioButton2", RadioButton2);
    p.Method("FormCreate", this, &TForm1::FormCreate);
    p.Method("Button1Click", this, &TForm1::Button1Click);
    p.Method("Image1MouseDown", this, &TForm1::Image1MouseDown);
}

void TForm1::FormCreate(TObject*)
{
    moveNumber = 1;
    lastRow = lastCol = 0;
    RadioButton1->SetChecked(true);
    canvas = Image1->Canvas();
    // The lines at 300 fall just outside the picture: nine lines each way and no frame.
    for (int i = 1; i <= 10; ++i) {
        canvas->MoveTo(30 * i, 0);
        canvas->LineTo(30 * i, 300);
        canvas->MoveTo(0, 30 * i);
        canvas->LineTo(300, 30 * i);
    }
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 10; ++col) {
            Cell& c = cells[row - 1][col - 1];
            c.centerX = 30 * (col - 1) + 15;
            c.centerY = 30 * (row - 1) + 15;
            c.hasCircle = 0;
            c.hasCross = 0;
        }
    Image1->SetCells(10, 10, 30, 30, [](int row, int col) {
        const Cell& c = cells[row - 1][col - 1];
        // The marks are the game's own words, the same in every language.
        std::string said = c.hasCircle && c.hasCross ? "kruzok, krizik"
                           : c.hasCircle             ? "kruzok"
                           : c.hasCross              ? "krizik"
                                                     : "";
        //: a cell with no mark
        if (said.empty())
            said = translate("Vornel", "empty");
        //: a cell of the five that is struck through; %1 is what it holds
        if (struck(row, col))
            said = fillIn(translate("Vornel", "%1, struck"), {said});
        return said;
    });
    Image1->SetCellsNote([] {
        if (std::string five = fiveSaid(); !five.empty())
            return five;
        //: whose turn it is; %1 is the mark as the game names it, kruzok or krizik
        return fillIn(translate("Vornel", "%1 to move"),
                      {moveNumber % 2 != 0 ? "kruzok" : "krizik"});
    });
    Image1->SetCellsGlance([](int glance, int row, int col) {
        return glanceSaid(cells, moveNumber, lastRow, lastCol, glance, row, col);
    });
}

void TForm1::Button1Click(TObject*)
{
    Edit1->SetText(IntToStr(moveNumber));
}

void TForm1::kruzok(int X, int Y)
{
    canvas->Pen.Width = 2;
    canvas->Pen.Color = clRed;
    canvas->Ellipse(X - 7, Y - 7, X + 7, Y + 7);
}

void TForm1::krizik(int X, int Y)
{
    canvas->Pen.Width = 2;
    canvas->Pen.Color = clBlue;
    canvas->MoveTo(X - 5, Y - 5);
    canvas->LineTo(X + 5, Y + 5);
    canvas->MoveTo(X + 5, Y - 5);
    canvas->LineTo(X - 5, Y + 5);
}

// Nothing stops a press on a marked cell: it marks again and counts for the mover.
void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 10; ++col) {
            Cell& c = cells[row - 1][col - 1];
            if (!(c.centerX - 15 < X && X < c.centerX + 15 && c.centerY - 15 < Y &&
                  Y < c.centerY + 15))
                continue;
            const Cell before = c;
            lastRow = row;
            lastCol = col;
            if (moveNumber % 2 != 0) {
                kruzok(X, Y);
                c.hasCircle = 1;
                // Before vyhra, which may open its box and end the program.
                Image1->TellPress(pressSaid(true, before.hasCircle, before.hasCross, fiveSaid()));
                vyhra();
                ++moveNumber;
                RadioButton2->SetChecked(true);
            } else {
                krizik(X, Y);
                c.hasCross = 1;
                Image1->TellPress(pressSaid(false, before.hasCircle, before.hasCross, fiveSaid()));
                vyhra();
                ++moveNumber;
                RadioButton1->SetChecked(true);
            }
            return;
        }
}
