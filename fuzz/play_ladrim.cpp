// Random play of Ladrim: every cell holds 0, 1 or 2, and a taken cell is never taken again; a press
// on an empty cell gives it the mover's letter and the turn to the other player, any other press
// changes nothing, and only "start" empties the board, leaving the turn where it was.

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
        std::memset(m_expected, 0, sizeof m_expected);
        m_oToMove = false;
        m_started = false;
        Application->CreateForm(Form1, "ladrim/main_form.form");
        // However "start" is reached: from the menu by keys, say, as well as by this play's own.
        QObject::connect(Form1->start1, &QAction::triggered, Form1, [this] { m_started = true; });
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

        // What the event must have done: worked out from the presses it gave, one at a time.
        if (m_started)
            std::memset(m_expected, 0, sizeof m_expected);
        m_started = false;
        for (const QPoint& p : presses()) {
            if (p.x() >= 300 || p.y() >= 300)
                continue; // beyond the board of a larger image
            std::int32_t& cell = m_expected[p.x() / 30][p.y() / 30];
            if (cell != 0)
                continue;
            cell = m_oToMove ? 1 : 2;
            m_oToMove = !m_oToMove;
        }
        if (oToMove != m_oToMove)
            broken("the turn is not the other player's after a letter, or changed without one");
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                if (board[i][j] != m_expected[i][j])
                    broken(m_expected[i][j] == 0 && board[i][j] != 0
                               ? "a cell was taken that no press took"
                               : "a cell does not hold the letter that the press on it gave");
    }

    TImage* image() override { return Form1->Image1; }

private:
    std::int32_t m_before[10][10] = {};
    std::int32_t m_expected[10][10] = {}; // [column][row], as the board
    bool m_oToMove = false;
    bool m_started = false;
};

} // namespace

PLAY_FUZZ_TARGET(LadrimPlay)
