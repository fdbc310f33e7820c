// Vornel's words for assistive tools in the Slovak translation and in English, the source
// language, on the real form; the game's own Slovak texts stay as they are in both.

#include "platform/controls/assistive_tools.h"
#include "platform/tests/testkit.h"
#include "vornel/main_form.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

// Checks the words an assistive tool gets from the running form, one language and one situation at
// a time. A data row gives the language, the situation and the expected words; the test opens the
// form in that language, drives it by keys, clicks or a direct press, and compares what the tool
// was told or what the accessible interfaces answer. The open and cleanup methods bracket the
// global Form1: the language is set before the form exists and dropped after it is gone, and the
// listening tool lives inside that span. A second test holds the game's own labels to the same
// literals in both languages.
class VornelLanguagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InLanguage> m_language;
    std::unique_ptr<ToldToATool> m_tool;

    void open(const QString& language)
    {
        // Set before CreateForm, so that words translated while the form is being built already
        // come out in the chosen language.
        m_language = std::make_unique<InLanguage>(language.toStdString());
        Application->CreateForm(Form1, "vornel/main_form.form");
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        m_tool = std::make_unique<ToldToATool>();
        // As a tool does, it asks for the board first.
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
    }

    // Keys go to the window, not to a chosen widget, so they land wherever the focus is; that is
    // what lets Tab move it and the next key act on the widget reached.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(Form1->windowHandle(), k, modifiers);
    }

    // Four circles in row 1 and four crosses in row 2; the fifth circle, keyed, closes the five:
    // what a tool reads of its box, then the box's own text and button, the game's in every
    // language.
    static QString theFivesBox()
    {
        // Cells are 30 pixels wide and high, so column 4 is clicked at x = 105, its centre.
        // Circles move first and the clicks alternate, so after these eight marks it is the
        // circle's turn again.
        for (int col = 1; col <= 4; ++col) {
            QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(30 * col - 15, 15));
            QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(30 * col - 15, 45));
        }
        // The win scan shows its message and then calls Halt, so both the throwing halt and the
        // box answerer must be in place before the fifth circle.
        haltByThrowing();
        BoxAnswerer answer;
        try {
            // Indexes count from 0 here: (0, 4) is row 1, column 5. The direct call lets the
            // exception from Halt come straight up to the catch below, without crossing Qt's event
            // delivery, which does not support exceptions.
            Form1->Image1->pressCell(0, 4, TImage::PressedBy::Key);
        } catch (const HaltCalled&) {
        }
        // With no box, or more than one, the empty string matches no expected words and the row
        // fails.
        if (answer.seen.size() != 1)
            return {};
        const BoxSeen& box = answer.seen[0];
        return box.description + " | " + box.text + " | " + box.buttons.join(",");
    }

private slots:
    // QTest runs this after each data row, failed ones included, so the next row can build a fresh
    // form.
    void cleanup()
    {
        // The tool goes while the form still stands, and the language last, once the form is
        // destroyed.
        m_tool.reset();
        Application->destroyForms();
        Form1 = nullptr;
        canvas = nullptr;
        m_language.reset();
    }

    void theWordsInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("words");
        // The second argument is both part of the row's name and the key the test branches on, so
        // its spelling must match there exactly.
        const auto row = [](const char* language, const char* what, const char* words) {
            QTest::addRow("%s: %s", language, what) << language << what << QString(words);
        };
        row("en", "the window",
            "Vornel / Tab reaches the board after the radio buttons; there the "
            "arrows move, Space marks, and R, C, D and L read the lines.");
        row("sk", "the window",
            "Vornel / Tab sa dostane na hraciu plochu po prepínačoch; tam šípky posúvajú kurzor, "
            "medzerník označuje a R, C, D a L čítajú rady.");
        row("en", "the board", "board / Five in a row across, down or diagonally wins.");
        row("sk", "the board", "hracia plocha / Vyhráva päť v rade vodorovne, zvisle alebo šikmo.");
        row("en", "the box", "move number");
        row("sk", "the box", "číslo ťahu");
        row("en", "an empty cell", "row 3, column 4, empty");
        row("sk", "an empty cell", "riadok 3, stĺpec 4, prázdne");
        row("en", "a keyed press and the turn", "row 1, column 1, kruzok / krizik to move");
        row("sk", "a keyed press and the turn", "riadok 1, stĺpec 1, kruzok / na ťahu je krizik");
        // The second Space puts a cross on the circle just made, so the words name the covered
        // mark, kruzok, and then kruzok again as the next to move.
        row("en", "a mark pressed over",
            "row 1, column 1, kruzok, krizik / over kruzok, kruzok to move");
        row("sk", "a mark pressed over",
            "riadok 1, stĺpec 1, kruzok, krizik / cez kruzok, na ťahu je kruzok");
        row("en", "an edge", "row 1, column 1, empty / edge");
        row("sk", "an edge", "riadok 1, stĺpec 1, prázdne / okraj");
        row("en", "the last move before any", "no move yet");
        row("sk", "the last move before any", "zatiaľ žiadny ťah");
        row("en", "an empty row", "row 1 empty");
        row("sk", "an empty row", "riadok 1 prázdny");
        row("en", "a row, a column and the last move",
            "row 1: kruzok 1 | column 1: kruzok 1 | last move kruzok at row 1, column 1");
        row("sk", "a row, a column and the last move",
            "riadok 1: kruzok 1 | stĺpec 1: kruzok 1 | posledný ťah kruzok v riadku 1, stĺpci 1");
        // The five's words take the place of whose turn it is, since the game ends with this mark.
        row("en", "the five and its box",
            "row 1, column 5, kruzok, struck, five struck from row 1, column 1 to row 1, column "
            "5, kruzok wins. yess,vyhral kruzok! | yess,vyhral kruzok! | OK");
        row("sk", "the five and its box",
            "riadok 1, stĺpec 5, kruzok, prečiarknuté, päťka prečiarknutá od riadka 1, stĺpca 1 "
            "po riadok 1, stĺpec 5, vyhráva kruzok. yess,vyhral kruzok! | yess,vyhral kruzok! | "
            "OK");
    }

    void theWordsInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, what);
        QFETCH(QString, words);
        open(language);
        // On an empty list the index is -1, for which value gives a default string, so the
        // retrying comparisons can start before anything has been told.
        const auto last = [this] { return m_tool->told.value(m_tool->told.size() - 1); };
        if (what == "the window") {
            QCOMPARE(openingOf(Form1), words);
        } else if (what == "the board") {
            QCOMPARE(nameAndDescription(Form1->Image1), words);
        } else if (what == "the box") {
            QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Edit1)->text(QAccessible::Name),
                     words);
        } else if (what == "an empty cell") {
            // The table interface counts from 0, so cellAt(2, 3) is the cell read out as row 3,
            // column 4.
            QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
            QCOMPARE(board->tableInterface()->cellAt(2, 3)->text(QAccessible::Name), words);
        } else if (what == "a keyed press and the turn" || what == "a mark pressed over") {
            // Four Tabs bring the focus to the board, where the cursor starts at row 1, column 1.
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Tab);
            key(Qt::Key_Space);
            if (what == "a mark pressed over")
                key(Qt::Key_Space);
            QTRY_COMPARE(last(), words);
        } else if (what == "an edge") {
            // From the top row Up has nowhere to go: the same cell is read again, with the edge
            // added.
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Tab);
            key(Qt::Key_Up);
            QTRY_COMPARE(last(), words);
        } else if (what == "the last move before any" || what == "an empty row") {
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Tab);
            key(what == "an empty row" ? Qt::Key_R : Qt::Key_L);
            QTRY_COMPARE(last(), words);
        } else if (what == "a row, a column and the last move") {
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Tab);
            key(Qt::Key_Space);
            QStringList said;
            for (Qt::Key k : {Qt::Key_R, Qt::Key_C, Qt::Key_L}) {
                key(k);
                QTRY_VERIFY(!m_tool->told.isEmpty());
                said << last();
            }
            QCOMPARE(said.join(" | "), words);
        } else {
            // Takes the one situation left, the five and its box; a misspelt key would end up here
            // too.
            QCOMPARE(theFivesBox(), words);
        }
    }

    // The title, the button, the group and its radio buttons say what the game says in Slovak
    // whatever the language.
    void theGamesOwnTextsStay_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("sk") << "sk";
    }

    void theGamesOwnTextsStay()
    {
        QFETCH(QString, language);
        open(language);
        // The expected texts are the same literals for both rows, so a translation that reached
        // one of these labels would fail the row of its language.
        QCOMPARE(Form1->windowTitle(), QString("Form1"));
        QCOMPARE(Form1->Button1->text(), QString("Button1"));
        QCOMPARE(Form1->RadioGroup1->title(), QString("Na tahu je"));
        QCOMPARE(Form1->RadioButton1->text(), QString("kruzok"));
        QCOMPARE(Form1->RadioButton2->text(), QString("krizik"));
    }
};

GAME_TEST_MAIN(VornelLanguagesTest)
#include "tst_vornel_languages.moc"
