// What the form tells a player who hears it, and when: each key's and each landing's words, through
// the real form's keys and ticks; the words themselves are tst_brenvik_words'.

#include "brenvik/main_form.h"
#include "brenvik/tests/pieces.h"
#include "brenvik/tests/well_rows.h"
#include "brenvik/words.h"
#include "platform/controls/assistive_tools.h"
#include "platform/runtime.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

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
    std::int64_t m_created = 0;

private slots:
    void init()
    {
        now = 1'000'000;
        readerClock = handClock;
        Application->CreateForm(Form1, "brenvik/main_form.form");
        m_created = now;
        now += 60'000; // the window's own words long said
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

    // A landing: the next piece first, then the rows that went, from the well those left.
    void aLandingNamesTheNextPieceFirst_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("words");
        QTest::newRow("no row full")
            << QStringList{"20 ##.#######"} << 4 << 1 << 4 << 18 << "T, columns 4 to 6, falls 15";
        QTest::newRow("one row, the stack above it down")
            << QStringList{"19 #.........", "20 #########."} << 4 << 2 << 9 << 17
            << "T, columns 4 to 6, falls 17. 1 row gone";
        QTest::newRow("two rows") << QStringList{"16 .#........", "17 ..#.......", "18 #..#......",
                                                 "19 ########..", "20 ########.."}
                                  << 2 << 1 << 8 << 18
                                  << "T, columns 4 to 6, falls 16. 2 rows gone";
        QTest::newRow("four rows, the next piece over what is left")
            << QStringList{"16 ....#.....", "17 #########.", "18 #########.", "19 #########.",
                           "20 #########."}
            << 4 << 2 << 9 << 17 << "T, columns 4 to 6, falls 16. 4 rows gone";
    }

    void aLandingNamesTheNextPieceFirst()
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

    // A key cuts the reader short: pressed before the new piece's name was heard whole, its
    // words name the piece; pressed once it was, they are the key's own. A modifier cuts nothing.
    void aKeyNamesAPieceNotYetHeard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after"); // milliseconds after the lock
        QTest::addColumn<QStringList>("words");
        // "Z, columns 5 to 6, falls 16" said, and the second's leeway
        const int heard = 7 * 1000 / 3 + 1000;
        QTest::newRow("Down at once")
            << int(Qt::Key_Down) << 0 << QStringList{"Z, columns 5 to 6, falls 15"};
        QTest::newRow("Down with the last word")
            << int(Qt::Key_Down) << heard - 2 << QStringList{"Z, columns 5 to 6, falls 15"};
        QTest::newRow("Down once heard") << int(Qt::Key_Down) << heard << QStringList{"falls 15"};
        QTest::newRow("Left") << int(Qt::Key_Left) << 500
                              << QStringList{"Z, columns 4 to 5, falls 16"};
        QTest::newRow("Right once heard")
            << int(Qt::Key_Right) << heard << QStringList{"columns 6 to 7, falls 16"};
        QTest::newRow("Up, which names it anyway")
            << int(Qt::Key_Up) << 500 << QStringList{"Z, columns 4 to 6, falls 17"};
        QTest::newRow("a key of no meaning")
            << int(Qt::Key_Space) << 500 << QStringList{"Z, columns 5 to 6, falls 16"};
        QTest::newRow("a key of no meaning once heard")
            << int(Qt::Key_Space) << heard << QStringList{};
        QTest::newRow("a modifier") << int(Qt::Key_Shift) << 500 << QStringList{};
    }

    void aKeyNamesAPieceNotYetHeard()
    {
        QFETCH(int, key);
        QFETCH(int, after);
        QFETCH(QStringList, words);
        fillWell(field, {});
        place(4, 1, 7, 19);
        nextPieceWillBe(7);
        tick();
        QCOMPARE(told(), QStringList{"Z, columns 5 to 6, falls 16"});
        now += after;
        QTest::keyClick(Form1, Qt::Key(key));
        QCOMPARE(told(), words);
    }

    // Keys faster than the reader: each cuts the one before, so each names the piece until one
    // was heard whole; a refusal names it too. A modifier then leaves the name it heard.
    void keysFasterThanTheReaderNameThePieceUntilItIsHeard()
    {
        fillWell(field, {"4 ..#......."});
        place(4, 1, 7, 19);
        nextPieceWillBe(7);
        tick();
        told();
        const int keys[] = {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right};
        for (int key : keys) {
            now += 200;
            QTest::keyClick(Form1, Qt::Key(key));
        }
        QCOMPARE(told(),
                 (QStringList{"Z, columns 4 to 5, falls 16", "Z, columns 4 to 5, falls 16, refused",
                              "Z, columns 5 to 6, falls 16"}));
        now += 7 * 1000 / 3 + 1000;
        QTest::keyClick(Form1, Qt::Key_Shift);
        QTest::keyClick(Form1, Qt::Key_Right);
        QCOMPARE(told(), QStringList{"columns 6 to 7, falls 16"});
    }

    // The first piece comes named after the window's own words, at the first tick once they
    // are heard at a reader's rate; a key before that names it, and the ticks then say nothing.
    void theFirstPieceIsNamedAfterTheWindowsWords()
    {
        fillWell(field, {});
        piece = 5;
        const QString opening = "Brenvik frame. well. table with 20 rows 10 columns. " +
                                Form1->Image1->accessibleDescription();
        const std::int64_t heard =
            m_created + opening.split(' ', Qt::SkipEmptyParts).size() * 1000 / 3;
        now = heard - 1;
        tick();
        QCOMPARE(told(), QStringList{});
        now = heard;
        tick();
        QCOMPARE(told(), QStringList{"L, columns 5 to 6, falls 14"});
        now += 10'000;
        tick();
        QCOMPARE(told(), QStringList{});
    }

    void aKeyNamesTheFirstPieceBeforeTheWindowsWordsEnd_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("words");
        QTest::newRow("Left") << int(Qt::Key_Left) << "L, columns 4 to 5, falls 15";
        QTest::newRow("Right") << int(Qt::Key_Right) << "L, columns 6 to 7, falls 15";
        QTest::newRow("Up") << int(Qt::Key_Up) << "L, columns 4 to 6, falls 16";
        QTest::newRow("Down") << int(Qt::Key_Down) << "L, columns 5 to 6, falls 14";
        QTest::newRow("S") << int(Qt::Key_S)
                           << "L, columns 5 to 6, falls 15. heights 0 0 0 0 0 0 0 0 0 0";
        QTest::newRow("a key of no meaning") << int(Qt::Key_A) << "L, columns 5 to 6, falls 15";
    }

    void aKeyNamesTheFirstPieceBeforeTheWindowsWordsEnd()
    {
        QFETCH(int, key);
        QFETCH(QString, words);
        fillWell(field, {});
        piece = 5;
        now = m_created + 1000;
        tick();
        QTest::keyClick(Form1, Qt::Key(key));
        QCOMPARE(told(), QStringList{words});
        for (int i = 0; i < 2; ++i) {
            now += 60'000;
            tick();
        }
        QCOMPARE(told(), QStringList{});
    }

    // S says the piece and the stack, and moves nothing: the game stands as it stood.
    void sTellsTheWellAndMovesNothing()
    {
        fillWell(field, {"19 ...####...", "20 ##.#######"});
        place(1, 2, 6, 9);
        const QStringList before = filledRows(field);
        QTest::keyClick(Form1, Qt::Key_S);
        QCOMPARE(told(), QStringList{"J, columns 6 to 8, falls 8. heights 1 1 0 2 2 2 2 1 1 1"});
        QCOMPARE(filledRows(field), before);
        QCOMPARE(QList<int>({piece, rotation, posX, posY}), QList<int>({1, 2, 6, 9}));
    }

    // A tick that only lets the piece fall, and a key of no meaning once the piece was heard,
    // tell nothing; the end is the well's description as ever, with no landing told over it.
    void onlyNewsIsTold()
    {
        fillWell(field, {});
        place(5, 1, 4, 1);
        tick();
        tick();
        QTest::keyClick(Form1, Qt::Key_Space);
        QTest::keyClick(Form1, Qt::Key_A);
        QCOMPARE(told(), QStringList{});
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
        QAccessibleInterface* notice = QAccessible::accessibleInterface(notices[0]);
        QCOMPARE(notice->text(QAccessible::Name), QString("columns 4 to 6, falls 17"));
        // In a status bar of its own, which a reader names no role of.
        QAccessibleInterface* bar = notice->parent();
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(bar->child(0), notice);
        QCOMPARE(bar->parent(), QAccessible::queryAccessibleInterface(Form1->Image1));
#endif
    }
};

GAME_TEST_MAIN(NewsTest)
#include "tst_brenvik_news.moc"
