// The well's rules on their own, with no form: the fit test and the removal of full rows.

#include "brenvik/main_form.h"
#include "brenvik/tests/well_rows.h"

#include <QTest>

// Both tests are tables: a _data slot lists the cases, and Qt Test runs the slot of the same name
// without _data once for each. Each run lays its well into the shared field with fillWell before
// it calls the game's own function. A well is written as strings of a row number and ten cells, #
// for a filled one, with row 20 on the floor. Columns 1 to 10 are the playing space, between
// borders at 0 and 11.
class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void fits_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("fits");
        const QStringList empty;
        // x and y place the piece's box, not its cells. The upright bar stands in the box's second
        // column and fills rows y to y + 3, so x 0 means column 1 and x 9 means column 10.
        QTest::newRow("upright bar, box at column 0") << empty << 4 << 2 << 0 << 1 << true;
        QTest::newRow("upright bar, box at column 9") << empty << 4 << 2 << 9 << 1 << true;
        QTest::newRow("upright bar, box at column -1") << empty << 4 << 2 << -1 << 1 << false;
        QTest::newRow("upright bar, box at column 10") << empty << 4 << 2 << 10 << 1 << false;
        QTest::newRow("upright bar on the floor") << empty << 4 << 2 << 4 << 17 << true;
        QTest::newRow("upright bar through the floor") << empty << 4 << 2 << 4 << 18 << false;
        // The lying bar fills the box's second row, columns x to x + 3: y 19 puts it on row 20,
        // and x 7 in columns 7 to 10.
        QTest::newRow("lying bar, box at row 19") << empty << 4 << 1 << 3 << 19 << true;
        QTest::newRow("lying bar, box at row 20") << empty << 4 << 1 << 3 << 20 << false;
        QTest::newRow("lying bar, box at column 0") << empty << 4 << 1 << 0 << 5 << false;
        QTest::newRow("lying bar, box at column 7") << empty << 4 << 1 << 7 << 5 << true;
        QTest::newRow("lying bar, box at column 8") << empty << 4 << 1 << 8 << 5 << false;
        const QStringList one{"10 ....#....."};
        QTest::newRow("lying bar on a filled cell") << one << 4 << 1 << 4 << 9 << false;
        QTest::newRow("lying bar above a filled cell") << one << 4 << 1 << 4 << 8 << true;
        // The bar lies on row 8 while its box reaches down to row 10, over the filled column 5.
        // Only the piece's own cells may count.
        QTest::newRow("empty box cells over a filled cell") << one << 4 << 1 << 4 << 7 << true;
        QTest::newRow("upright bar beside a filled cell") << one << 4 << 2 << 3 << 8 << true;
        QTest::newRow("upright bar on a filled cell") << one << 4 << 2 << 4 << 8 << false;
        const QStringList gap{"10 ###..#####", "11 ##########"};
        QTest::newRow("J in a gap") << gap << 1 << 1 << 3 << 8 << true;
        QTest::newRow("J too low for the gap") << gap << 1 << 1 << 3 << 9 << false;
    }

    void fits()
    {
        QFETCH(QStringList, well);
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, fits);
        fillWell(field, well);
        QCOMPARE(Fits(p, r, x, y), fits);
    }

    void removeFullRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("gone");
        QTest::newRow("nothing full")
            << QStringList{"20 ##.#######"} << QStringList{"20 ##.#######"} << 0;
        QTest::newRow("the bottom row, the rest falls one")
            << QStringList{"19 #.........", "20 ##########"} << QStringList{"20 #........."} << 1;
        // Row 17 has two full rows below it and falls to 19; row 19 has one and falls to 20.
        QTest::newRow("two apart, each with what lies above")
            << QStringList{"17 ...#......", "18 ##########", "19 #.#.#.#.#.", "20 ##########"}
            << QStringList{"19 ...#......", "20 #.#.#.#.#."} << 2;
        QTest::newRow("a full row 1 leaves it empty")
            << QStringList{"1 ##########", "2 ..#......."} << QStringList{"2 ..#......."} << 1;
        QTest::newRow("four at once")
            << QStringList{"16 ..#.......", "17 ##########", "18 ##########", "19 ##########",
                           "20 ##########"}
            << QStringList{"20 ..#......."} << 4;
    }

    void removeFullRows()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, gone);
        fillWell(field, before);
        // The :: is needed, since inside the class the plain name means this slot, which returns
        // nothing.
        QCOMPARE(::removeFullRows(), gone);
        QCOMPARE(filledRows(field), after);
        QCOMPARE(field(0, 20), 1); // the border stays
        QCOMPARE(field(11, 1), 1);
    }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_brenvik_board.moc"
