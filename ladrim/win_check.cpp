#include "ladrim/main_form.h"

#include "platform/dialogs.h"

namespace {

struct Direction {
    int di;
    int dj;
};

// Down a column, right along a row, down and right, up and right: the other four are these
// read from the far end.
constexpr Direction kDirections[] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};

bool onBoard(int i, int j)
{
    return i >= 0 && i <= 9 && j >= 0 && j <= 9;
}

bool fiveFrom(int i, int j, Direction d, std::int32_t code)
{
    if (!onBoard(i + 4 * d.di, j + 4 * d.dj))
        return false;
    for (int k = 0; k < 5; ++k)
        if (board[i + k * d.di][j + k * d.dj] != code)
            return false;
    return true;
}

} // namespace

bool fiveOf(std::int32_t code)
{
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j)
            for (Direction d : kDirections)
                if (fiveFrom(i, j, d, code))
                    return true;
    return false;
}

// The box names the owner of the five. The turn would name the last mover instead, the wrong
// player after a click on a taken cell of the other one.
void TForm1::kontrola(std::int32_t code)
{
    if (!fiveOf(code))
        return;
    if (code == 1)
        MessageDlg("Vyhral hrac c.O", mtInformation, mbOK, 0);
    else if (code == 2)
        MessageDlg("Vyhral hrac c.X", mtInformation, mbOK, 0);
}
