// Random play of Ladrim: every cell holds 0, 1 or 2, and a taken cell is never taken again; only
// "start" empties the board.

#include "fuzz/play.h"
#include "ladrim/main_form.h"

#include <cstring>

namespace {

class LadrimPlay : public Play {
public:
    LadrimPlay() : Play("ladrim") {}

protected:
    TForm* start(Bytes&) override
    {
        Form1 = nullptr;
        canvas = nullptr;
        oToMove = false;
        std::memset(board, 0, sizeof board);
        std::memset(m_before, 0, sizeof m_before);
        Application->CreateForm(Form1, "ladrim/main_form.form");
        return Form1;
    }

    bool gameEvent(Bytes&, int kind) override
    {
        switch (kind) {
        case 0:
        case 1:
            Form1->start1->trigger();
            return true;
        case 2:
            Form1->koniec1->trigger();
            return true;
        case 3:
            Form1->hra1->trigger();
            return true;
        default:
            return false;
        }
    }

    void check() override
    {
        bool emptied = true, changed = false;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const std::int32_t code = board[i][j];
                if (code < 0 || code > 2)
                    broken("a cell holds a code other than 0, 1 and 2");
                emptied = emptied && code == 0;
                changed = changed || (m_before[i][j] != 0 && code != m_before[i][j]);
            }
        if (changed && !emptied)
            broken("a taken cell was taken again");
        std::memcpy(m_before, board, sizeof board);
    }

    TImage* image() override { return Form1->Image1; }

private:
    std::int32_t m_before[10][10] = {};
};

} // namespace

PLAY_FUZZ_TARGET(LadrimPlay)
