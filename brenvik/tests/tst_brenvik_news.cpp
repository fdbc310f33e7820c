// What the form tells a player who hears it, and when: each key's and each landing's words, through
// the real form's keys and ticks; the words themselves are tst_brenvik_words'.

#include "brenvik/main_form.h"
#include "brenvik/tests/well_rows.h"
#include "brenvik/words.h"
#include "platform/controls/assistive_tools.h"
#include "platform/runtime.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {

// A piece already told by its name.
void place(int p, int r, int x, int y)
{
    piece = p;
    rotation = r;
    posX = x;
    posY = y;
    pieceNamed = true;
}

// A seed after which the next piece drawn is the one wanted.
void nextPieceWillBe(int wanted)
{
    for (std::uint32_t seed = 1;; ++seed) {
        RandSeed = seed;
        if (Random(7) + 1 == wanted) {
            RandSeed = seed;
            return;
        }
    }
}

} // namespace

class NewsTest : public QObject {
    Q_OBJECT

    void tick() { Form1->Timer1Timer(Form1->Timer1); }

    // What the well told since the last call.
    QStringList told()
    {
        QStringList words;
        for (const QList<QVariant>& call : *m_told)
            words << call.at(0).toString();
        m_told->clear();
        return words;
    }

    std::unique_ptr<QSignalSpy> m_told;

private slots:
    void init()
    {
        Application->CreateForm(Form1, "brenvik/main_form.form");
        Form1->Timer1->SetEnabled(false);
        Form1->show();
        m_told = std::make_unique<QSignalSpy>(Form1->Image1, &TImage::told);
    }

    void cleanup()
    {
        m_told.reset();
        Application->destroyForms();
        Form1 = nullptr;
    }

    // Left and Right up to each wall, and once more: the columns from 1 to 10, then refused.
    void aMoveTellsTheColumnsUpToEachWall_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("words");
        const int left = Qt::Key_Left, right = Qt::Key_Right;
        QTest::newRow("T to the left wall")
            << 3 << 1 << 2 << left << QStringList{"columns 1 to 3, falls 17", "refused"};
        QTest::newRow("upright bar to the left wall")
            << 4 << 2 << 1 << left << QStringList{"column 1, falls 16", "refused"};
        QTest::newRow("J, its box over the left border")
            << 1 << 3 << 1 << left << QStringList{"columns 1 to 2, falls 16", "refused"};
        QTest::newRow("T to the right wall")
            << 3 << 1 << 7 << right << QStringList{"columns 8 to 10, falls 17", "refused"};
        QTest::newRow("upright bar to the right wall")
            << 4 << 2 << 8 << right << QStringList{"column 10, falls 16", "refused"};
        QTest::newRow("S, its box past the right border")
            << 6 << 2 << 6 << right << QStringList{"columns 8 to 10, falls 17", "refused"};
    }

    void aMoveTellsTheColumnsUpToEachWall()
    {
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, key);
        QFETCH(QStringList, words);
        place(p, r, x, 1);
        QTest::keyClick(Form1, Qt::Key(key));
        QTest::keyClick(Form1, Qt::Key(key));
        QCOMPARE(told(), words);
    }

    // Down moves the piece first and says how far is left from there; where it cannot move, that
    // it landed.
    void downTellsTheDepthLeft_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("words");
        QTest::newRow("from the top") << 1 << "falls 15";
        QTest::newRow("one row left") << 15 << "falls 1";
        QTest::newRow("on the floor") << 17 << "landed";
    }

    void downTellsTheDepthLeft()
    {
        QFETCH(int, y);
        QFETCH(QString, words);
        fillWell(field, {});
        place(4, 2, 3, y);
        QTest::keyClick(Form1, Qt::Key_Down);
        QCOMPARE(told(), QStringList{words});
    }

    // A turn the well refuses is heard, at a wall or against the stack.
    void aRefusedTurnIsTold_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("upright bar at the left wall") << QStringList{} << 0 << 5;
        QTest::newRow("upright bar at the right wall") << QStringList{} << 9 << 5;
        QTest::newRow("upright bar beside a block") << QStringList{"10 ....#....."} << 3 << 9;
    }

    void aRefusedTurnIsTold()
    {
        QFETCH(QStringList, well);
        QFETCH(int, x);
        QFETCH(int, y);
        fillWell(field, well);
        place(4, 2, x, y);
        QTest::keyClick(Form1, Qt::Key_Up);
        QCOMPARE(rotation, 2);
        QCOMPARE(told(), QStringList{"refused"});
    }

    // A landing: locked, the rows that went, the heights the next piece meets, then that piece.
    void aLandingTellsTheRowsGoneAndTheStack_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("words");
        QTest::newRow("no row full")
            << QStringList{"20 ##.#######"} << 4 << 1 << 4 << 18
            << "locked, heights 1 1 0 2 2 2 2 1 1 1. T, columns 4 to 6, falls 15";
        QTest::newRow("one row, the stack above it down")
            << QStringList{"19 #.........", "20 #########."} << 4 << 2 << 9 << 17
            << "locked, 1 row gone, heights 1 0 0 0 0 0 0 0 0 3. T, columns 4 to 6, falls 17";
        QTest::newRow("two rows")
            << QStringList{"16 .#........", "17 ..#.......", "18 #..#......", "19 ########..",
                           "20 ########.."}
            << 2 << 1 << 8 << 18
            << "locked, 2 rows gone, heights 1 3 2 1 0 0 0 0 0 0. T, columns 4 to 6, falls 16";
        QTest::newRow("four rows, the next piece over what is left")
            << QStringList{"16 ....#.....", "17 #########.", "18 #########.", "19 #########.",
                           "20 #########."}
            << 4 << 2 << 9 << 17
            << "locked, 4 rows gone, heights 0 0 0 0 1 0 0 0 0 0. T, columns 4 to 6, falls 16";
    }

    void aLandingTellsTheRowsGoneAndTheStack()
    {
        QFETCH(QStringList, well);
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, words);
        fillWell(field, well);
        place(p, r, x, y);
        nextPieceWillBe(3);
        tick();
        QCOMPARE(told(), QStringList{words});
    }

    // A tick that only lets the piece fall, and any key but the arrows, tell nothing. The first
    // piece is named with the first arrow, whatever it does; the end is the well's description
    // as ever, with no landing told over it.
    void onlyNewsIsTold_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("words"); // then Left
        QTest::newRow("Left") << int(Qt::Key_Left)
                              << QStringList{"L, columns 4 to 5, falls 14",
                                             "columns 3 to 4, falls 14"};
        QTest::newRow("Right") << int(Qt::Key_Right)
                               << QStringList{"L, columns 6 to 7, falls 14",
                                              "columns 5 to 6, falls 14"};
        QTest::newRow("Up") << int(Qt::Key_Up)
                            << QStringList{"L, columns 4 to 6, falls 15",
                                           "columns 3 to 5, falls 15"};
        QTest::newRow("Down") << int(Qt::Key_Down)
                              << QStringList{"L, columns 5 to 6, falls 13",
                                             "columns 4 to 5, falls 13"};
    }

    void onlyNewsIsTold()
    {
        QFETCH(int, key);
        QFETCH(QStringList, words);
        fillWell(field, {});
        QVERIFY(!pieceNamed);
        piece = 5;
        tick();
        tick();
        QTest::keyClick(Form1, Qt::Key_Space);
        QTest::keyClick(Form1, Qt::Key_A);
        QCOMPARE(told(), QStringList{});
        QTest::keyClick(Form1, Qt::Key(key));
        QTest::keyClick(Form1, Qt::Key_Left);
        QCOMPARE(told(), words);
        fillWell(field, {"1 .....#...."});
        place(4, 1, 0, 19);
        nextPieceWillBe(1);
        Form1->Timer1->SetEnabled(true);
        tick();
        QVERIFY(!Form1->Timer1->Enabled());
        QCOMPARE(Form1->Image1->accessibleDescription(),
                 QString("The game is over: the new piece does not fit."));
        QCOMPARE(told(), QStringList{});
    }

    // The news reaches a tool at once: from Qt 6.8 on as an announcement that may cut the one
    // before, before as the well's notice shown, which a reader still behind finds saying the
    // newest.
    void newsReachesATool()
    {
        QStringList said;
        QList<QAccessible::Id> notices;
        QAccessible::queryAccessibleInterface(Form1->Image1);
        standInForAnAssistiveTool([&](QAccessibleEvent* e) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            if (e->type() == QAccessible::Announcement) {
                auto* a = static_cast<QAccessibleAnnouncementEvent*>(e);
                QCOMPARE(a->politeness(), QAccessible::AnnouncementPoliteness::Assertive);
                said << a->message();
            }
#else
            QAccessibleInterface* notice = e->accessibleInterface();
            if (e->type() == QAccessible::ObjectShow && notice &&
                notice->role() == QAccessible::Notification) {
                said << notice->text(QAccessible::Name);
                notices << QAccessible::uniqueId(notice);
            }
#endif
        });
        fillWell(field, {});
        place(3, 1, 4, 1);
        QTest::keyClick(Form1, Qt::Key_Left);
        QTest::keyClick(Form1, Qt::Key_Right);
        standInForAnAssistiveTool({});
        QCOMPARE(said, (QStringList{"columns 3 to 5, falls 17", "columns 4 to 6, falls 17"}));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(notices.size(), 2);
        QCOMPARE(QAccessible::accessibleInterface(notices[0])->text(QAccessible::Name),
                 QString("columns 4 to 6, falls 17"));
#endif
    }
};

GAME_TEST_MAIN(NewsTest)
#include "tst_brenvik_news.moc"
