#include "ladrim/main_form.h"

#include "ladrim/words.h"
#include "platform/halt.h"
#include "platform/runtime.h"
#include "platform/translation.h"

#include <string>

TForm1* Form1 = nullptr;
TCanvas* canvas = nullptr;
bool oToMove = false;
std::int32_t board[10][10] = {};
int lastRow = 0;
int lastCol = 0;

void TForm1::Publish(TPublished& p)
{
    p.Field("Image1", Image1);
    p.Field("MainMenu1", MainMenu1);
    p.Field("hra1", hra1);
    p.Field("start1", start1);
    p.Field("koniec1", koniec1);
    p.Field("Label1", Label1);
    p.Method("FormCreate", this, &TForm1::FormCreate);
    p.Method("Image1MouseDown", this, &TForm1::Image1MouseDown);
    p.Method("koniec1Click", this, &TForm1::koniec1Click);
    p.Method("start1Click", this, &TForm1::start1Click);
}

void TForm1::FormCreate(TObject*)
{
    canvas = Image1->Canvas();
    canvas->Rectangle(0, 0, Image1->Width(), Image1->Height());
    mreza();
    Image1->SetCells(10, 10, 30, 30, [](int row, int col) -> std::string {
        const std::int32_t code = board[col - 1][row - 1];
        // The letters are the game's own, the same in every language.
        if (code != 0)
            return code == 1 ? "O" : "X";
        //: a free cell of the board
        return translate("Ladrim", "empty");
    });
    Image1->SetCellsNote([] {
        //: whose turn it is; %1 is the player's letter, X or O
        return fillIn(translate("Ladrim", "%1 to move"), {oToMove ? "O" : "X"});
    });
    Image1->SetCellsGlance([](int glance, int row, int col) {
        return glanceSaid(board, lastRow, lastCol, glance, row, col);
    });
}

// Each frame fills its cell with the white brush, which wipes any letter in it.
void TForm1::mreza()
{
    for (auto& column : board)
        for (std::int32_t& cell : column)
            cell = 0;
    lastRow = lastCol = 0;
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j)
            canvas->Rectangle(30 * i, 30 * j, 30 * i + 30, 30 * j + 30);
}

void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // A scaled image is larger than the board: beyond its square there is no cell.
    if (X < 0 || Y < 0 || X >= 300 || Y >= 300)
        return;
    const int i = X / 30;
    const int j = Y / 30;
    const int x = 30 * i + 12;
    const int y = 30 * j + 11;
    const bool placed = board[i][j] == 0;
    if (placed) {
        lastRow = j + 1;
        lastCol = i + 1;
    }
    // "X" always comes first and sets the size that every "O" uses too.
    if (oToMove && board[i][j] == 0) {
        board[i][j] = 1;
        canvas->Font.Color = clRed;
        canvas->TextOut(x, y, "O");
        oToMove = false;
    } else if (!oToMove && board[i][j] == 0) {
        board[i][j] = 2;
        canvas->Font.Size = 10;
        canvas->Font.Color = clBlue;
        canvas->TextOut(x, y, "X");
        oToMove = true;
    }
    // Before kontrola, which may open its box.
    Image1->TellPress(pressSaid(placed, oToMove));
    kontrola(board[i][j]);
}

void TForm1::start1Click(TObject*)
{
    mreza();
}

void TForm1::koniec1Click(TObject*)
{
    Halt();
}
