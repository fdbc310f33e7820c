// The search for five on its own, with no form.

#include "ladrim/main_form.h"

#include <QTest>
#include <vector>

namespace {

struct Placed {
    int i, j;
    std::int32_t code;
};
using Position = std::vector<Placed>;

// n cells of one code from (i, j), each the next along (di, dj).
Position line(std::int32_t code, int i, int j, int di, int dj, int n = 5)
{
    Position p;
    for (int k = 0; k < n; ++k)
        p.push_back({i + k * di, j + k * dj, code});
    return p;
}

Position operator+(Position a, const Position& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

Q_DECLARE_METATYPE(Position)

class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void fiveOf_data()
    {
        QTest::addColumn<Position>("position");
        QTest::addColumn<bool>("oFive");
        QTest::addColumn<bool>("xFive");
        QTest::newRow("empty") << Position{} << false << false;
        QTest::newRow("down a column") << line(2, 3, 2, 0, 1) << false << true;
        QTest::newRow("right along a row") << line(1, 1, 7, 1, 0) << true << false;
        QTest::newRow("down and right into the corner") << line(2, 5, 5, 1, 1) << false << true;
        QTest::newRow("up and right from the corner") << line(1, 0, 9, 1, -1) << true << false;
        QTest::newRow("four") << line(2, 3, 2, 0, 1, 4) << false << false;
        QTest::newRow("four and one of the other")
            << line(2, 0, 0, 1, 0, 4) + line(1, 4, 0, 1, 0, 1) << false << false;
        QTest::newRow("four with a gap, then one")
            << line(2, 0, 0, 1, 0, 4) + line(2, 5, 0, 1, 0, 1) << false << false;
        QTest::newRow("six") << line(2, 2, 4, 1, 0, 6) << false << true;
        QTest::newRow("along the last row") << line(1, 5, 9, 1, 0) << true << false;
        QTest::newRow("both") << line(1, 0, 0, 1, 0) + line(2, 0, 9, 1, 0) << true << true;
    }

    void fiveOf()
    {
        QFETCH(Position, position);
        QFETCH(bool, oFive);
        QFETCH(bool, xFive);
        for (auto& column : board)
            for (std::int32_t& cell : column)
                cell = 0;
        for (const Placed& p : position)
            board[p.i][p.j] = p.code;
        QCOMPARE(::fiveOf(1), oFive);
        QCOMPARE(::fiveOf(2), xFive);
    }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_ladrim_board.moc"
