// The win scan on its own, with no form: which cells lie in the five that is struck.

#include "vornel/tests/board_rows.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTest>

namespace {

void clearBoard()
{
    setBoard({});
}

using Line = QList<QPoint>; // (row, column) of each cell

Line lineFrom(int row, int col, int dRow, int dCol, int n = 5)
{
    Line line;
    for (int k = 0; k < n; ++k)
        line << QPoint(row + k * dRow, col + k * dCol);
    return line;
}

void mark(const Line& line, bool circle)
{
    for (const QPoint& at : line) {
        Cell& c = cells[at.x() - 1][at.y() - 1];
        (circle ? c.hasCircle : c.hasCross) = 1;
    }
}

// The cells that the scan would strike, in board order.
Line struckCells()
{
    Line out;
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 10; ++col)
            if (struck(row, col))
                out << QPoint(row, col);
    return out;
}

Line sorted(Line line)
{
    std::sort(line.begin(), line.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return line;
}

QString where(const Line& line)
{
    QStringList parts;
    for (const QPoint& at : line)
        parts << QString("(%1, %2)").arg(at.x()).arg(at.y());
    return parts.join(' ');
}

} // namespace

class BoardTest : public QObject {
    Q_OBJECT

private slots:
    // Every five that fits on the board, alone on it, is found and struck, the edges included;
    // without either end cell it is four, and nothing is struck.
    void everyLineOfTheBoard_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::addColumn<int>("dRow");
        QTest::addColumn<int>("dCol");
        for (bool circle : {false, true}) {
            const QByteArray who = circle ? "circles " : "crosses ";
            QTest::newRow(who + "across") << circle << 0 << 1;
            QTest::newRow(who + "down") << circle << 1 << 0;
            QTest::newRow(who + "down and right") << circle << 1 << 1;
            QTest::newRow(who + "up and right") << circle << -1 << 1;
        }
    }

    void everyLineOfTheBoard()
    {
        QFETCH(bool, circle);
        QFETCH(int, dRow);
        QFETCH(int, dCol);
        int fives = 0;
        for (int row = 1; row <= 10; ++row)
            for (int col = 1; col <= 10; ++col) {
                const int endRow = row + 4 * dRow, endCol = col + 4 * dCol;
                if (endRow < 1 || endRow > 10 || endCol > 10)
                    continue;
                ++fives;
                const Line five = lineFrom(row, col, dRow, dCol);
                clearBoard();
                mark(five, circle);
                QVERIFY2(struckCells() == sorted(five), qPrintable(where(five)));
                clearBoard();
                mark(five.mid(1), circle);
                QVERIFY2(struckCells().isEmpty(),
                         qPrintable("without the first of " + where(five)));
                clearBoard();
                mark(five.mid(0, 4), circle);
                QVERIFY2(struckCells().isEmpty(), qPrintable("without the last of " + where(five)));
            }
        QCOMPARE(fives, dRow == 0 || dCol == 0 ? 60 : 36);
    }

    // Five in the order of the cells in memory, but broken by the edge: the end of one row and
    // the start of the next, the bottom of one column and the top of the next.
    void aLineBrokenByTheEdgeIsNoFive_data()
    {
        QTest::addColumn<Line>("line");
        for (int k = 1; k <= 4; ++k)
            for (int row : {1, 5, 9}) {
                QTest::addRow("%d at the end of row %d, the rest in the next", k, row)
                    << lineFrom(row, 11 - k, 0, 1, k) + lineFrom(row + 1, 1, 0, 1, 5 - k);
                QTest::addRow("%d at the bottom of column %d, the rest at the top of the next", k,
                              row)
                    << lineFrom(11 - k, row, 1, 0, k) + lineFrom(1, row + 1, 1, 0, 5 - k);
            }
        for (int row : {1, 5}) {
            QTest::addRow("four down and right to the right edge from row %d, one at the left", row)
                << lineFrom(row, 7, 1, 1, 4) + Line{QPoint(row + 5, 1)};
            QTest::addRow("four up and right to the right edge from row %d, one at the left",
                          row + 4)
                << lineFrom(row + 4, 7, -1, 1, 4) + Line{QPoint(row + 1, 1)};
        }
    }

    void aLineBrokenByTheEdgeIsNoFive()
    {
        QFETCH(Line, line);
        for (bool circle : {false, true}) {
            clearBoard();
            mark(line, circle);
            QVERIFY2(struckCells().isEmpty(), qPrintable(where(line)));
        }
    }

    // Where the board holds more than one five, as after a mark that completes two, the scan runs
    // row by row, each row from the left, and at each anchor tries crosses before circles, each
    // across, down, down and right, up and right: the first five it meets is struck.
    void theFirstFiveOfTheScanIsStruck_data()
    {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<Line>("struck");
        QTest::newRow("down column 5 from row 1 before along row 5 from column 1")
            << QStringList{"....x", "....x", "....x", "....x", "xxxxx"} << lineFrom(1, 5, 1, 0);
        QTest::newRow("along row 2 from column 6 before up and right from row 6")
            << QStringList{"", ".....xxxxx", "....x", "...x", "..x", ".x"} << lineFrom(2, 6, 0, 1);
        QTest::newRow("down and right from (5, 5) before up and right from (9, 1)")
            << QStringList{"", "", "", "", "....o", "...o.o", "..o...o", ".o.....o", "o.......o"}
            << lineFrom(5, 5, 1, 1);
        QTest::newRow("down and right from (2, 4) before down from (3, 1)")
            << QStringList{"", "...x", "x...x", "x....x", "x.....x", "x......x", "x"}
            << lineFrom(2, 4, 1, 1);
        QTest::newRow("circles in row 2 before crosses from row 3, column 1")
            << QStringList{"", "....ooooo", "x", "x", "x", "x", "x"} << lineFrom(2, 5, 0, 1);
        QTest::newRow("crosses in row 5 before circles from row 6, column 1")
            << QStringList{"", "", "", "", ".....xxxxx", "o", "o", "o", "o", "o"}
            << lineFrom(5, 6, 0, 1);
        QTest::newRow("at one anchor down before down and right")
            << QStringList{"", "", "x", "xx", "x.x", "x..x", "x...x"} << lineFrom(3, 1, 1, 0);
        QTest::newRow("at one anchor down and right before up and right")
            << QStringList{"....o", "...o", "..o", ".o", "o", ".o", "..o", "...o", "....o"}
            << lineFrom(5, 1, 1, 1);
        QTest::newRow("at one anchor circles across before circles down")
            << QStringList{"", "", "", "ooooo", "o", "o", "o", "o"} << lineFrom(4, 1, 0, 1);
        QTest::newRow("at one anchor crosses up and right before circles across")
            << QStringList{"", "", "", "", "....x", "...x", "..x", ".x", "*oooo"}
            << lineFrom(9, 1, -1, 1);
    }

    void theFirstFiveOfTheScanIsStruck()
    {
        QFETCH(QStringList, board);
        QFETCH(Line, struck);
        setBoard(board);
        QCOMPARE(where(struckCells()), where(sorted(struck)));
    }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_vornel_board.moc"
