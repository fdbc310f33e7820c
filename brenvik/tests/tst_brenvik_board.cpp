// The well's rules on their own, with no form: the fit test and the removal of full rows.

#include "brenvik/tests/well_rows.h"

#include <QTest>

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
        QTest::newRow("box corner over the left border") << empty << 4 << 2 << 0 << 1 << true;
        QTest::newRow("into the left border") << empty << 4 << 2 << -1 << 1 << false;
        QTest::newRow("into the right border") << empty << 4 << 2 << 10 << 1 << false;
        QTest::newRow("on the floor") << empty << 4 << 2 << 4 << 17 << true;
        QTest::newRow("into the floor") << empty << 4 << 2 << 4 << 18 << false;
        const QStringList one{"10 ....#....."};
        QTest::newRow("on a filled cell") << one << 4 << 1 << 4 << 9 << false;
        QTest::newRow("empty box cells over a filled cell") << one << 4 << 1 << 4 << 7 << true;
        const QStringList gap{"10 ###..#####", "11 ##########"};
        QTest::newRow("J into a gap") << gap << 1 << 1 << 3 << 8 << true;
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
        setWell(well);
        QCOMPARE(Fits(p, r, x, y), fits);
    }

    void removeFullRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("nothing full")
            << QStringList{"20 ##.#######"} << QStringList{"20 ##.#######"};
        QTest::newRow("the bottom row, the rest falls one")
            << QStringList{"19 #.........", "20 ##########"} << QStringList{"20 #........."};
        QTest::newRow("two apart, each with what lies above")
            << QStringList{"17 ...#......", "18 ##########", "19 #.#.#.#.#.", "20 ##########"}
            << QStringList{"19 ...#......", "20 #.#.#.#.#."};
        QTest::newRow("a full row 1 leaves it empty")
            << QStringList{"1 ##########", "2 ..#......."} << QStringList{"2 ..#......."};
        QTest::newRow("four at once")
            << QStringList{"16 ..#.......", "17 ##########", "18 ##########", "19 ##########",
                           "20 ##########"}
            << QStringList{"20 ..#......."};
    }

    void removeFullRows()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        setWell(before);
        ::removeFullRows();
        QCOMPARE(filledRows(), after);
        QCOMPARE(field(0, 20), 1); // the border stays
        QCOMPARE(field(11, 1), 1);
    }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_brenvik_board.moc"
