// Random play of Brenvik: cells 0 or 1, the border whole, the piece in the well, and the filled
// count changed only by a lock (+4) and the rows it removes (-10 each).

#include "brenvik/main_form.h"
#include "fuzz/play.h"
#include "platform/runtime.h"

#include <QTest>
#include <QTimerEvent>
#include <QWindow>

namespace {

int filledCount()
{
    int n = 0;
    for (int s = 1; s <= 10; ++s)
        for (int t = 1; t <= 20; ++t)
            n += field(s, t);
    return n;
}

bool inWell(int col, int row)
{
    return col >= 1 && col <= 10 && row >= 1 && row <= 20;
}

// What `ticks` ticks may do to the count: each locks at most one piece, which may fill rows.
bool countChangeAllowed(int change, int ticks)
{
    for (int locks = 0; locks <= ticks; ++locks)
        for (int rows = 0; rows <= 4 * locks; ++rows)
            if (change == 4 * locks - 10 * rows)
                return true;
    return false;
}

class BrenvikPlay : public Play {
public:
    BrenvikPlay() : Play("brenvik") {}

protected:
    TForm* start(Bytes& in) override
    {
        Form1 = nullptr;
        field = {};
        piece = rotation = posX = posY = 0;
        Application->CreateForm(Form1, "brenvik/main_form.form");
        // The clock seeded the pieces; the input does instead, so that a run can be replayed.
        RandSeed = std::uint32_t(in.number(4));
        piece = in.between(1, 7);
        m_count = filledCount();
        m_ticks = 0;
        QObject::connect(Form1->Timer1, &QTimer::timeout, Form1, [this] { ++m_ticks; });
        return Form1;
    }

    bool gameEvent(Bytes& in, int kind) override
    {
        static constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
                                              Qt::Key_Down};
        switch (kind) {
        case 0:
        case 1:
        case 2:
            tick();
            return true;
        case 3:
            QTest::keyClick(Form1->windowHandle(), kArrows[in.byte() % 4]);
            return true;
        default:
            return false;
        }
    }

    void check() override
    {
        for (int col = -2; col <= 13; ++col)
            for (int row = 1; row <= 23; ++row) {
                if (field(col, row) != 0 && field(col, row) != 1)
                    broken("a cell is neither 0 nor 1");
                if (!inWell(col, row) && field(col, row) != 1)
                    broken("the border has a hole");
            }
        if (piece < 1 || piece > 7 || rotation < 1 || rotation > 4)
            broken("piece or rotation out of range");
        if (posX < -2 || posX > 10 || posY < 1 || posY > 20)
            broken("posX or posY out of range");
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 4; ++i)
                if (shapes(piece, rotation, j, i) == 1 && !inWell(posX + i - 1, posY + j - 1))
                    broken("the piece stands outside the well");
        const int count = filledCount();
        if (!countChangeAllowed(count - m_count, m_ticks))
            broken("the filled count changed other than by a lock and its full rows");
        m_count = count;
        m_ticks = 0;
    }

    TImage* image() override { return Form1->Image1; }

private:
    // A tick as the timer delivers it, while it runs.
    void tick()
    {
        if (!Form1->Timer1->isActive())
            return;
        QTimerEvent e(Form1->Timer1->timerId());
        QCoreApplication::sendEvent(Form1->Timer1, &e);
    }

    int m_count = 0;
    int m_ticks = 0;
};

} // namespace

PLAY_FUZZ_TARGET(BrenvikPlay)
