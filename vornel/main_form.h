#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "vornel/cells.h"

#include <cstdint>

class TForm1 : public TForm {
public:
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void kruzok(int X, int Y);
    void krizik(int X, int Y);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
    void Publish(TPublished& p) override;
};

extern TForm1* Form1;
extern TCanvas* canvas;
extern int moveNumber;
extern Board cells;
extern int lastRow; // the cell pressed last, from 1; 0 before the first move
extern int lastCol;

// Strikes the first five on the board, announces it and ends the program; returns when there is
// none.
void vyhra();
// Whether a cell lies in the five that vyhra strikes.
bool struck(int row, int col);
// The five that vyhra strikes and its owner, in words; empty where there is none.
std::string fiveSaid();
