// The search for five on its own, with no form.

#include "ladrim/main_form.h"

#include <QStringList>
#include <QTest>
#include <vector>

namespace {

// Checks the global fiveOf against whole positions written into the shared board. Positions are
// cell lists built by line and joined with +, and setBoard empties the board before placing one,
// so no case inherits cells from the case before. Hand-picked positions come first, then an
// exhaustive walk over the fives that fit, then lines split by the edge. Qt Test runs each test
// slot once for every row its _data slot adds.
struct Placed {
    int i, j;
    std::int32_t code;
};
using Position = std::vector<Placed>;

// n cells of one code from (i, j), each the next along (di, dj).
Position line(std::int32_t code, int i, int j, int di, int dj, int n = 5)
{
    // No bounds check here: the caller picks a start and step that keep all n cells within 0 to 9,
    // as (5, 5) stepping (1, 1) ends at (9, 9).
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

void setBoard(const Position& position)
{
    for (auto& column : board)
        for (std::int32_t& cell : column)
            cell = 0;
    for (const Placed& p : position)
        board[p.i][p.j] = p.code;
}

QString where(const Position& position)
{
    QStringList parts;
    for (const Placed& p : position)
        parts << QString("(%1, %2)").arg(p.i).arg(p.j);
    return parts.join(' ');
}

} // namespace

// Lets a Position travel through the test table as a QVariant; the macro has to stand at global
// scope, outside the unnamed namespace.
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
        // Five filled cells in a row, but (4, 0) holds the other code, so a search that only
        // looked for non-empty cells would fail here.
        QTest::newRow("four and one of the other")
            << line(2, 0, 0, 1, 0, 4) + line(1, 4, 0, 1, 0, 1) << false << false;
        QTest::newRow("four with a gap, then one")
            << line(2, 0, 0, 1, 0, 4) + line(2, 5, 0, 1, 0, 1) << false << false;
        // Longer lines count too: both (2, 4) and (3, 4) start a run of five.
        QTest::newRow("six") << line(2, 2, 4, 1, 0, 6) << false << true;
        QTest::newRow("along the last row") << line(1, 5, 9, 1, 0) << true << false;
        QTest::newRow("both") << line(1, 0, 0, 1, 0) + line(2, 0, 9, 1, 0) << true << true;
    }

    void fiveOf()
    {
        QFETCH(Position, position);
        QFETCH(bool, oFive);
        QFETCH(bool, xFive);
        setBoard(position);
        // The leading :: is needed, since inside the class the plain name means this slot.
        QCOMPARE(::fiveOf(1), oFive);
        QCOMPARE(::fiveOf(2), xFive);
    }

    // Every five that fits on the board, alone on it, is found for its letter only, the last
    // column and row included; without either end cell it is four.
    void everyLineOfTheBoard_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("di");
        QTest::addColumn<int>("dj");
        for (int code : {1, 2}) {
            const QByteArray letter = code == 1 ? "O " : "X ";
            QTest::newRow(letter + "down a column") << code << 0 << 1;
            QTest::newRow(letter + "along a row") << code << 1 << 0;
            QTest::newRow(letter + "down and right") << code << 1 << 1;
            QTest::newRow(letter + "up and right") << code << 1 << -1;
        }
    }

    void everyLineOfTheBoard()
    {
        QFETCH(int, code);
        QFETCH(int, di);
        QFETCH(int, dj);
        int fives = 0;
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j) {
                // With di 0 or 1 the far end never falls left of the board, so endI needs only the
                // upper check.
                const int endI = i + 4 * di, endJ = j + 4 * dj;
                if (endI > 9 || endJ < 0 || endJ > 9)
                    continue;
                ++fives;
                const Position five = line(code, i, j, di, dj);
                setBoard(five);
                QVERIFY2(::fiveOf(code), qPrintable(where(five)));
                // 3 - code swaps 1 and 2.
                QVERIFY2(!::fiveOf(3 - code), qPrintable(where(five)));
                setBoard(Position(five.begin() + 1, five.end()));
                QVERIFY2(!::fiveOf(code), qPrintable("without the first of " + where(five)));
                setBoard(Position(five.begin(), five.end() - 1));
                QVERIFY2(!::fiveOf(code), qPrintable("without the last of " + where(five)));
            }
        // Proves the loops skipped nothing: a straight direction has 6 starts on each of 10 lines,
        // a diagonal 6 by 6.
        QCOMPARE(fives, di == 0 || dj == 0 ? 60 : 36);
    }

    // Five broken by the edge of the board: the bottom of one column and the top of the next
    // (next to each other in memory), the end of one row and the start of the next.
    void aLineBrokenByTheEdgeIsNoFive_data()
    {
        QTest::addColumn<Position>("position");
        for (int k = 1; k <= 4; ++k)
            for (int n : {0, 4, 8}) {
                // For k = 2 and n = 4: (4, 8), (4, 9), then (5, 0), (5, 1), (5, 2). Stopping n at
                // 8 keeps column n + 1 on the board.
                QTest::addRow("%d at the bottom of column %d, the rest at the top of the next", k,
                              n)
                    << line(2, n, 10 - k, 0, 1, k) + line(2, n + 1, 0, 0, 1, 5 - k);
                QTest::addRow("%d at the end of row %d, the rest at the start of the next", k, n)
                    << line(2, 10 - k, n, 1, 0, k) + line(2, 0, n + 1, 1, 0, 5 - k);
            }
        for (int n : {0, 4}) {
            // From column 0 the fifth step would be (4, 10), which with ten cells to a column is
            // the memory of (5, 0), where the single cell goes.
            QTest::addRow("four down and right to the bottom from column %d, one at the top", n)
                << line(2, n, 6, 1, 1, 4) + line(2, n + 5, 0, 0, 1, 1);
            // Here the fifth step from column 0 would be (4, -1), the memory of (3, 9).
            QTest::addRow("four up and right to the top from column %d, one at the bottom below", n)
                << line(2, n, 3, 1, -1, 4) + line(2, n + 3, 9, 0, 1, 1);
        }
    }

    void aLineBrokenByTheEdgeIsNoFive()
    {
        QFETCH(Position, position);
        setBoard(position);
        QVERIFY2(!::fiveOf(2), qPrintable(where(position)));
    }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_ladrim_board.moc"
