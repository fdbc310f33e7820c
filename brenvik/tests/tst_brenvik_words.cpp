// The words and what a reader has heard of them, on their own: each from a well built for it and
// a piece placed in it, with no form.

#include "brenvik/hearing.h"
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

    // A landing names the next piece first, then what went, in a dozen words at most, with none
    // of the stack's heights.
    void aLandingNamesTheNextPieceFirst_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("rowsGone");
        QTest::addColumn<QString>("words");
        const QStringList low{"20 ##.#######"};
        QTest::newRow("no row gone") << low << 0 << "T, columns 4 to 6, falls 16";
        QTest::newRow("one row") << low << 1 << "T, columns 4 to 6, falls 16. 1 row gone";
        QTest::newRow("two rows") << low << 2 << "T, columns 4 to 6, falls 16. 2 rows gone";
        QTest::newRow("three rows") << low << 3 << "T, columns 4 to 6, falls 16. 3 rows gone";
        QTest::newRow("four rows, the well empty")
            << QStringList{} << 4 << "T, columns 4 to 6, falls 17. 4 rows gone";
        QTest::newRow("the next piece on a high stack")
            << QStringList{"5 ....#....."} << 1 << "T, columns 4 to 6, falls 1. 1 row gone";
    }

    void aLandingNamesTheNextPieceFirst()
    {
        QFETCH(QStringList, well);
        QFETCH(int, rowsGone);
        QFETCH(QString, words);
        const QString said = ::said(landingWords(wellOf(well), {3, 1, 4, 1}, rowsGone));
        QCOMPARE(said, words);
        QVERIFY2(said.split(' ').size() <= 12, qPrintable(said));
    }

    // S: the piece and where it stands, then each column's height from the floor to its highest
    // filled cell, a hole beneath it or not.
    void theWellAsked_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << QStringList{} << 3 << 1 << 4 << 1
                               << "T, columns 4 to 6, falls 17. heights 0 0 0 0 0 0 0 0 0 0";
        QTest::newRow("a hole under a block")
            << QStringList{"17 #.........", "20 .........#"} << 3 << 1 << 4 << 1
            << "T, columns 4 to 6, falls 17. heights 4 0 0 0 0 0 0 0 0 1";
        QTest::newRow("a column to the top, an upright bar beside it")
            << QStringList{"1 .........#", "20 ##.#######"} << 4 << 2 << 7 << 3
            << "bar, column 8, falls 13. heights 1 1 0 1 1 1 1 1 1 20";
        QTest::newRow("the piece landed")
            << QStringList{"19 ...####...", "20 ##.#######"} << 2 << 1 << 3 << 16
            << "square, columns 4 to 5, landed. heights 1 1 0 2 2 2 2 1 1 1";
    }

    void theWellAsked()
    {
        QFETCH(QStringList, well);
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, words);
        QCOMPARE(said(wellWords(wellOf(well), {p, r, x, y})), words);
    }

    // A refusal where the piece must be named: the piece first, as it still stands.
    void aRefusalThatNamesThePiece()
    {
        QCOMPARE(said(refusedPieceWords(wellOf({}), {4, 2, 0, 5})),
                 QString("bar, column 1, falls 12, refused"));
    }

    // The words read the well handed to them, not another: two wells, one piece, two depths.
    void theWellGivenIsTheOneRead()
    {
        const Well low = wellOf({"20 ##########"});
        const Well high = wellOf({"10 ##########"});
        const PiecePlace at{2, 1, 4, 1};
        QCOMPARE(said(pieceWords(low, at)), QString("square, columns 5 to 6, falls 16"));
        QCOMPARE(said(pieceWords(high, at)), QString("square, columns 5 to 6, falls 6"));
        QCOMPARE(said(wellWords(high, at)),
                 QString("square, columns 5 to 6, falls 6. heights 11 11 11 11 11 11 11 11 11 11"));
    }

    // A reader says each saying after the one before, three words a second, and a key cuts all
    // it had still to say.
    void whatAReaderHasSaidByWhen_data()
    {
        QTest::addColumn<QStringList>("steps"); // "tell AT WORDS..." or "cut AT"
        QTest::addColumn<QList<qint64>>("heardBy");
        QTest::newRow("one saying, three words a second")
            << QStringList{"tell 1000 T, columns 4 to 6, falls 17"} << QList<qint64>{3333};
        QTest::newRow("spaces count no word")
            << QStringList{"tell 0  falls   17 "} << QList<qint64>{666};
        QTest::newRow("the next waits for the one before")
            << QStringList{"tell 0 one two three", "tell 500 four five six"}
            << QList<qint64>{1000, 2000};
        QTest::newRow("after a quiet, at once")
            << QStringList{"tell 0 one two three", "tell 5000 four"} << QList<qint64>{1000, 5333};
        QTest::newRow("a key cuts what was still to come")
            << QStringList{"tell 0 one two three four five six", "cut 500", "tell 600 seven"}
            << QList<qint64>{2000, 933};
    }

    void whatAReaderHasSaidByWhen()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, heardBy);
        Hearing hearing;
        QList<qint64> got;
        for (const QString& step : steps) {
            const qint64 at = step.section(' ', 1, 1).toLongLong();
            if (step.startsWith("cut"))
                hearing.cut(at);
            else
                got << hearing.tell(step.section(' ', 2).toStdString(), at);
        }
        QCOMPARE(got, heardBy);
    }
};

QTEST_APPLESS_MAIN(WordsTest)
#include "tst_brenvik_words.moc"
