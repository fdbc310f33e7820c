// The words on their own: each from a well built for it and a piece placed in it, with no form.

#include "brenvik/tests/well_rows.h"
#include "brenvik/words.h"

#include <QTest>

namespace {

Well wellOf(const QStringList& rows)
{
    Well well;
    fillWell(well, rows);
    return well;
}

QString said(const std::string& words)
{
    return QString::fromStdString(words);
}

} // namespace

class WordsTest : public QObject {
    Q_OBJECT

private slots:
    // Each pattern by its name, the columns it covers from the start place and how far it falls
    // in the empty well.
    void aPieceInEachRotation_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<QString>("words");
        const char* const said[7][4] = {
            {"J, columns 5 to 6, falls 17", "J, columns 4 to 6, falls 17",
             "J, columns 5 to 6, falls 16", "J, columns 5 to 7, falls 17"},
            {"square, columns 5 to 6, falls 17", "square, columns 5 to 6, falls 17",
             "square, columns 5 to 6, falls 17", "square, columns 5 to 6, falls 17"},
            {"T, columns 4 to 6, falls 17", "T, columns 5 to 6, falls 17",
             "T, columns 4 to 6, falls 17", "T, columns 5 to 6, falls 17"},
            {"bar, columns 4 to 7, falls 18", "bar, column 5, falls 16",
             "bar, columns 4 to 7, falls 18", "bar, column 5, falls 16"},
            {"L, columns 5 to 6, falls 16", "L, columns 4 to 6, falls 17",
             "L, columns 5 to 6, falls 17", "L, columns 4 to 6, falls 17"},
            {"S, columns 5 to 6, falls 16", "S, columns 5 to 7, falls 17",
             "S, columns 5 to 6, falls 17", "S, columns 4 to 6, falls 17"},
            {"Z, columns 5 to 6, falls 16", "Z, columns 4 to 6, falls 17",
             "Z, columns 5 to 6, falls 17", "Z, columns 4 to 6, falls 17"},
        };
        for (int p = 1; p <= 7; ++p)
            for (int r = 1; r <= 4; ++r)
                QTest::addRow("piece %d, rotation %d", p, r) << p << r << said[p - 1][r - 1];
    }

    void aPieceInEachRotation()
    {
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(QString, words);
        QCOMPARE(said(pieceWords(wellOf({}), {p, r, 4, 1})), words);
    }

    // The columns at each wall, where the box stands over the border or past it.
    void theColumnsAtEachWall_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("words");
        QTest::newRow("T at the left wall") << 3 << 1 << 1 << "columns 1 to 3, falls 17";
        QTest::newRow("upright bar at the left wall") << 4 << 2 << 0 << "column 1, falls 16";
        QTest::newRow("J, its box over the left border")
            << 1 << 3 << 0 << "columns 1 to 2, falls 16";
        QTest::newRow("T at the right wall") << 3 << 1 << 8 << "columns 8 to 10, falls 17";
        QTest::newRow("upright bar at the right wall") << 4 << 2 << 9 << "column 10, falls 16";
        QTest::newRow("S, its box past the right border")
            << 6 << 2 << 7 << "columns 8 to 10, falls 17";
    }

    void theColumnsAtEachWall()
    {
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(QString, words);
        QCOMPARE(said(placeWords(wellOf({}), {p, r, x, 1})), words);
    }

    // How far is left above the stack, the floor, or a block under an overhang.
    void theDepthOverTheStack_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("words");
        const QStringList tower{"18 ....#.....", "19 ....#.....", "20 ....#....."};
        QTest::newRow("upright bar beside a tower") << tower << 4 << 2 << 3 << 2 << "falls 15";
        QTest::newRow("upright bar over it") << tower << 4 << 2 << 4 << 2 << "falls 12";
        QTest::newRow("square half over it") << tower << 2 << 1 << 3 << 2 << "falls 13";
        const QStringList ledge{"15 .###......", "20 #........."};
        QTest::newRow("J's foot under a ledge") << ledge << 1 << 1 << 0 << 2 << "falls 10";
        QTest::newRow("one row left") << QStringList{} << 4 << 1 << 4 << 18 << "falls 1";
        QTest::newRow("on the floor") << QStringList{} << 4 << 1 << 4 << 19 << "landed";
        QTest::newRow("on the stack") << tower << 4 << 2 << 4 << 14 << "landed";
    }

    void theDepthOverTheStack()
    {
        QFETCH(QStringList, well);
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, words);
        QCOMPARE(said(depthWords(fallDepth(wellOf(well), {p, r, x, y}))), words);
    }

    // The well a landing leaves: the rows that went, and each column's height from the floor to
    // its highest filled cell, over a hole too.
    void aLanding_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("rowsGone");
        QTest::addColumn<QString>("words");
        QTest::newRow("no row full") << QStringList{"19 ...####...", "20 ##.#######"} << 0
                                     << "locked, heights 1 1 0 2 2 2 2 1 1 1";
        QTest::newRow("one row, a hole under a block")
            << QStringList{"17 #.........", "20 .........#"} << 1
            << "locked, 1 row gone, heights 4 0 0 0 0 0 0 0 0 1";
        QTest::newRow("two rows") << QStringList{"20 .#........"} << 2
                                  << "locked, 2 rows gone, heights 0 1 0 0 0 0 0 0 0 0";
        QTest::newRow("four rows, the well empty")
            << QStringList{} << 4 << "locked, 4 rows gone, heights 0 0 0 0 0 0 0 0 0 0";
        QTest::newRow("a column to the top")
            << QStringList{"1 .........#"} << 0 << "locked, heights 0 0 0 0 0 0 0 0 0 20";
    }

    void aLanding()
    {
        QFETCH(QStringList, well);
        QFETCH(int, rowsGone);
        QFETCH(QString, words);
        QCOMPARE(said(landingWords(wellOf(well), rowsGone)), words);
    }

    // The words read the well handed to them, not another: two wells, one piece, two depths.
    void theWellGivenIsTheOneRead()
    {
        const Well low = wellOf({"20 ##########"});
        const Well high = wellOf({"10 ##########"});
        const PiecePlace at{2, 1, 4, 1};
        QCOMPARE(said(pieceWords(low, at)), QString("square, columns 5 to 6, falls 16"));
        QCOMPARE(said(pieceWords(high, at)), QString("square, columns 5 to 6, falls 6"));
        QCOMPARE(said(landingWords(high, 0)),
                 QString("locked, heights 11 11 11 11 11 11 11 11 11 11"));
    }
};

QTEST_APPLESS_MAIN(WordsTest)
#include "tst_brenvik_words.moc"
