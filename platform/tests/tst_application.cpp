// The application title, message boxes, Halt and the run-time routines.

#include "platform/dialogs.h"
#include "platform/halt.h"
#include "platform/runtime.h"
#include "platform/tests/testkit.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <array>

namespace {

// Publish is overridden with an empty body, so this form names nothing of its own; the Halt test
// needs a form only to see it destroyed.
class TEmptyForm : public TForm {
protected:
    void Publish(TPublished&) override {}
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheProgramFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The first letter keeps its case and the rest goes to lower case: "vornel" gets no
        // capital, "LADRIM" becomes "Ladrim" and "bRENVIK" becomes "brenvik".
        QTest::newRow("plain") << "/usr/games/vornel"
                               << "vornel";
        QTest::newRow("upper case") << "/opt/LADRIM"
                                    << "Ladrim";
        QTest::newRow("first kept") << "./bRENVIK"
                                    << "brenvik";
        // Folder and extension both go before the case rule applies: "VORNEL.EXE" is cut to
        // "VORNEL" and then becomes "Vornel".
        QTest::newRow("extension dropped") << "C/games/VORNEL.EXE"
                                           << "Vornel";
        QTest::newRow("only the last extension") << "/x/my.game.bin"
                                                 << "my.game";
        QTest::newRow("no folder") << "Game"
                                   << "Game";
        QTest::newRow("empty") << ""
                               << "";
    }

    void titleComesFromTheProgramFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(titleFromFileName(path.toStdString())), title);
    }

    void theRunningProgramsTitleIsItsOwn()
    {
        // The title comes from this test's own binary, so renaming the binary breaks this check
        // and the caption check on ShowMessage below.
        QCOMPARE(Application->Title(), std::string("tst_application"));
    }

    void showMessageIsCaptionedWithTheTitleAndHasOnlyOk_data()
    {
        QTest::addColumn<int>("key");
        // Either key has to close the box, since the test goes on only when ShowMessage returns.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void showMessageIsCaptionedWithTheTitleAndHasOnlyOk()
    {
        QFETCH(int, key);
        QString caption, text;
        QStringList buttons;
        // Starts at an icon the box must not have, so the later NoIcon can only have been read
        // from the box itself.
        QMessageBox::Icon icon = QMessageBox::Warning;
        bool centred = false;
        // Queued before ShowMessage, because that call blocks in the box's own event loop, and the
        // timer fires in there. The lambda writes to the locals above, which are compared once the
        // box is closed.
        QTimer::singleShot(20, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // An ampersand in a button's text only marks its shortcut key, so "&OK" has to count
            // as "OK".
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // The horizontal and vertical distances are added, so one pixel off in both directions
            // still passes; halving odd sizes can cost that much.
            centred = (box->frameGeometry().center() - screen.center()).manhattanLength() <= 2;
            // Comes last, because the key closes the box and everything above reads it while it is
            // open.
            QTest::keyClick(box, Qt::Key(key));
        });
        ShowMessage("yess,vyhral krizik!");
        QCOMPARE(caption, QString("tst_application"));
        QCOMPARE(text, QString("yess,vyhral krizik!"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, QStringList{"OK"});
        QVERIFY(centred);
    }

    // The box speaks in the windows' font, its text and its button in the middle.
    void showMessageUsesThePlatformFontAndABalancedLayout()
    {
        QString family;
        int pixelSize = 0;
        // The 99 makes the last check fail unless the lambda got as far as measuring the button.
        int textLeft = 0, textRight = 0, buttonOffCentre = 99;
        QTimer::singleShot(20, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Qt itself gives the text label of a QMessageBox this object name.
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            QVERIFY(label);
            // QFontInfo tells which font is really in use, where the label's font() tells only
            // what was asked for.
            family = QFontInfo(label->font()).family();
            pixelSize = QFontInfo(label->font()).pixelSize();
            // The label can be wider than its text, so the text's own place is worked out: its
            // width from the font metrics, then aligned in the label as the label would align it.
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            const QRect text = QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                                   QSize(textWidth, 1), label->contentsRect());
            textLeft = label->mapTo(box, text.topLeft()).x();
            // Counts the free pixels right of the text. topRight() is the last pixel inside, hence
            // the 1: in a box 200 wide with the text ending at x = 179, 200 - 179 - 1 = 20 are
            // free.
            textRight = box->width() - label->mapTo(box, text.topRight()).x() - 1;
            const QWidget* ok = box->buttons().front();
            buttonOffCentre =
                std::abs(ok->mapTo(box, ok->rect().center()).x() - box->rect().center().x());
            box->accept();
        });
        ShowMessage("yess,vyhral krizik!");
        QCOMPARE(family, QString("Liberation Sans"));
        QCOMPARE(pixelSize, 11);
        QVERIFY2(std::abs(textLeft - textRight) <= 2,
                 qPrintable(QString("text %1 px from the left, %2 from the right")
                                .arg(textLeft)
                                .arg(textRight)));
        QVERIFY2(buttonOffCentre <= 1, qPrintable(QString::number(buttonOffCentre)));
    }

    void messageDlgIsAnInformationBox()
    {
        // Has to exist before the call, which waits for an answer; what it saw of each box is left
        // in seen.
        BoxAnswerer answer;
        QCOMPARE(MessageDlg("Vyhral hrac c.X", mtInformation, mbOK, 0), int(mbOK));
        // Checked before seen[0] is read, as a failure here leaves the test.
        QCOMPARE(answer.seen.size(), std::size_t(1));
        QCOMPARE(answer.seen[0].caption, QString("Information"));
        QCOMPARE(answer.seen[0].text, QString("Vyhral hrac c.X"));
        QCOMPARE(answer.seen[0].icon, QMessageBox::Information);
        QCOMPARE(answer.seen[0].buttons, QStringList{"OK"});
    }

    // A screen reader hears a box's text once, however short: it is the box's description, and
    // before Qt 6.11, whose reader would read a loose label besides, the text labels the box.
    void aBoxsTextReachesAssistiveToolsOnce()
    {
        BoxAnswerer answer;
        ShowMessage("yess,vyhral krizik!");
        MessageDlg("Vyhral hrac c.X", mtInformation, mbOK, 0);
        QCOMPARE(answer.seen.size(), std::size_t(2));
        QCOMPARE(answer.seen[0].description, QString("yess,vyhral krizik!"));
        QCOMPARE(answer.seen[1].description, QString("Vyhral hrac c.X"));
        // Decided by the Qt version compiled against: true for 6.10, false from 6.11 on.
        const bool labelled = QT_VERSION < QT_VERSION_CHECK(6, 11, 0);
        QCOMPARE(answer.seen[0].textLabelsTheBox, labelled);
        QCOMPARE(answer.seen[1].textLabelsTheBox, labelled);
    }

    void haltDestroysTheFormsAndEndsWithItsCode()
    {
        // Makes Halt throw HaltCalled, so the test process lives on to look at what Halt did.
        haltByThrowing();
        TEmptyForm* form = nullptr;
        Application->CreateForm(form, "test/empty.form");
        // A QPointer turns null when its object is destroyed, whereas form would keep the old
        // address and tell nothing.
        QPointer<QWidget> alive(form);
        try {
            Halt();
            QFAIL("Halt returned");
        } catch (const HaltCalled& h) {
            QCOMPARE(h.exitCode, 0);
        }
        QVERIFY(alive.isNull());
    }

    // A phrase's values go where its own %1 to %9 stand, in its order, so that a translated
    // phrase may turn them round; what names no value given stays as written.
    void fillInPutsEachValueWhereThePhraseNamesIt_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("filled");
        QTest::newRow("in order") << "row %1, column %2" << QStringList{"3", "4"}
                                  << "row 3, column 4";
        QTest::newRow("turned round") << "%2. %1" << QStringList{"a", "b"} << "b. a";
        QTest::newRow("twice") << "%1 and %1" << QStringList{"x"} << "x and x";
        // A value put in is not searched again: filling %1 and then %2 over the whole result would
        // give "y y".
        QTest::newRow("a value with a percent") << "%1 %2" << QStringList{"%2", "y"} << "%2 y";
        QTest::newRow("no such value") << "%1 %3" << QStringList{"a", "b"} << "a %3";
        QTest::newRow("a lone percent at the end") << "100%" << QStringList{} << "100%";
        QTest::newRow("not a number") << "%a %0" << QStringList{"v"} << "%a %0";
    }

    void fillInPutsEachValueWhereThePhraseNamesIt()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, values);
        QFETCH(QString, filled);
        std::vector<std::string> v;
        for (const QString& value : values)
            v.push_back(value.toStdString());
        std::string out;
        // The values are passed as a braced list, whose length is fixed where it is written, so
        // each count has its own case. A row with three values would need one more, as the default
        // passes on only two.
        switch (v.size()) {
        case 0:
            out = fillIn(phrase.toStdString(), {});
            break;
        case 1:
            out = fillIn(phrase.toStdString(), {v[0]});
            break;
        default:
            out = fillIn(phrase.toStdString(), {v[0], v[1]});
            break;
        }
        QCOMPARE(QString::fromStdString(out), filled);
    }

    void randomStaysInRangeAndGivesEachValueItsShare()
    {
        // A fixed seed gives the same draws in every run, so the shares below cannot fail by
        // chance.
        RandSeed = 12345;
        std::array<int, 7> counts{};
        const int draws = 70000;
        for (int i = 0; i < draws; ++i) {
            const int r = Random(7);
            // Must hold before r is used as an index into counts.
            QVERIFY(r >= 0 && r < 7);
            ++counts[r];
        }
        // Each value is due 70000 / 7 = 10000 draws and may be off by less than 70000 / 70 = 1000,
        // so 9001 to 10999 pass.
        for (int c : counts)
            QVERIFY2(std::abs(c - draws / 7) < draws / 70, qPrintable(QString::number(c)));
        // A range of 0 gives 0 as well, just like a range of 1, whose only value is 0.
        QCOMPARE(Random(0), 0);
        QCOMPARE(Random(1), 0);
    }

    void randSeedRepeatsASequence()
    {
        RandSeed = 99;
        std::vector<int> first;
        for (int i = 0; i < 20; ++i)
            first.push_back(Random(1000));
        // Setting the same seed again has to restart the sequence, however many numbers were drawn
        // in between.
        RandSeed = 99;
        for (int i = 0; i < 20; ++i)
            QCOMPARE(Random(1000), first[i]);
    }

    void randomizeSeedsFromTheClock()
    {
        RandSeed = 0;
        Randomize();
        const std::uint32_t a = RandSeed;
        // Gives the clock time to move on; two calls at the same reading could end up with the
        // same seed.
        QTest::qWait(2);
        Randomize();
        QVERIFY(a != 0 || RandSeed != 0);
        QVERIFY(a != RandSeed);
    }
};

// The .moc file is included after this because a class with Q_OBJECT defined in a .cpp file needs
// moc's output in the same translation unit.
GAME_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
