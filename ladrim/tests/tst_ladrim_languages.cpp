// Ladrim's words for assistive tools in the Slovak translation and in English, the source
// language, on the real form; the game's own Slovak texts stay as they are in both.

#include "ladrim/main_form.h"
#include "platform/controls/assistive_tools.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

// Drives the real form by key and mouse under each language and compares what an assistive tool is
// told, and what the game itself shows, with fixed texts. The data rows name a language and a
// situation; open() brings up the form for that row, and the test picks its steps by the
// situation's name. cleanup() runs after each row and puts back the globals that the form and the
// game share, so that the next row does not inherit this one's turn or form pointer.
class LadrimLanguagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InLanguage> m_language;
    std::unique_ptr<ToldToATool> m_tool;

    void open(const QString& language)
    {
        // Set before the form is created, since the words for assistive tools are looked up while
        // it loads.
        m_language = std::make_unique<InLanguage>(language.toStdString());
        Application->CreateForm(Form1, "ladrim/main_form.form");
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        m_tool = std::make_unique<ToldToATool>();
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        // Sent to the window and not to Image1, so the key reaches whichever control has the
        // focus, as a typed one would.
        QTest::keyClick(Form1->windowHandle(), k, modifiers);
    }

private slots:
    void cleanup()
    {
        m_tool.reset();
        Application->destroyForms();
        // destroyForms() deletes the forms but leaves this pointer as it was, so it would dangle
        // into the next row.
        Form1 = nullptr;
        canvas = nullptr;
        // False means X moves first, which the expected words rely on.
        oToMove = false;
        // Released here and not left to the next open(): its assignment would build the new
        // language before destroying this one.
        m_language.reset();
    }

    void theWordsInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("words");
        const auto row = [](const char* language, const char* what, const char* words) {
            QTest::addRow("%s: %s", language, what) << language << what << QString(words);
        };
        // The board is the first focus, which says the window's opening.
        row("en", "the window",
            "Ladrim / Five in a row wins. From row 1, column 1: arrows move, "
            "Space places, R, C, D and L read lines, F10 menu.");
        row("sk", "the window",
            "Ladrim / Vyhráva päť v rade. Od riadka 1, stĺpca 1: šípky posúvajú kurzor, medzerník "
            "kladie, R, C, D a L čítajú rady, F10 ponuka.");
        row("en", "the board",
            "board / Five in a row wins. From row 1, column 1: arrows move, "
            "Space places, R, C, D and L read lines, F10 menu.");
        row("sk", "the board",
            "hracia plocha / Vyhráva päť v rade. Od riadka 1, stĺpca 1: šípky posúvajú kurzor, "
            "medzerník kladie, R, C, D a L čítajú rady, F10 ponuka.");
        row("en", "an empty cell", "row 3, column 4, empty");
        row("sk", "an empty cell", "riadok 3, stĺpec 4, prázdne");
        row("en", "a keyed press and the turn", "row 1, column 1, X / O to move");
        row("sk", "a keyed press and the turn", "riadok 1, stĺpec 1, X / na ťahu je O");
        // The first Space places X and passes the turn to O; the second finds the cell taken, so
        // pressSaid() wraps the unchanged turn "O to move" into "taken, O to move".
        row("en", "a refused press", "row 1, column 1, X / taken, O to move");
        row("sk", "a refused press", "riadok 1, stĺpec 1, X / obsadené, na ťahu je O");
        row("en", "an edge", "row 1, column 1, empty / edge");
        row("sk", "an edge", "riadok 1, stĺpec 1, prázdne / okraj");
        row("en", "an empty column", "column 1 empty");
        row("sk", "an empty column", "stĺpec 1 prázdny");
        // Both diagonals through the corner hold the single X, so it is named once for each; the
        // part after the bar is the answer to L.
        row("en", "the diagonals and the last move",
            "down right: X at row 1 column 1. down left: X at row 1 column 1 | last move X at "
            "row 1, column 1");
        row("sk", "the diagonals and the last move",
            "nadol doprava: X v riadku 1 stĺpci 1. nadol doľava: X v riadku 1 stĺpci 1 | "
            "posledný ťah X v riadku 1, stĺpci 1");
    }

    void theWordsInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, what);
        QFETCH(QString, words);
        open(language);
        // On an empty list the index is -1, for which value() gives an empty string, so the
        // retrying comparisons can poll before anything is told.
        const auto last = [this] { return m_tool->told.value(m_tool->told.size() - 1); };
        if (what == "the window") {
            QCOMPARE(openingOf(Form1), words);
        } else if (what == "the board") {
            QCOMPARE(nameAndDescription(Form1->Image1), words);
        } else if (what == "an empty cell") {
            QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
            // cellAt() counts from 0 and the words from 1: (2, 3) is row 3, column 4.
            QCOMPARE(board->tableInterface()->cellAt(2, 3)->text(QAccessible::Name), words);
        } else if (what == "an edge") {
            key(Qt::Key_Left);
            QTRY_COMPARE(last(), words);
        } else if (what == "an empty column") {
            key(Qt::Key_Left); // against the edge: the cursor shows where it was
            key(Qt::Key_C);
            QTRY_COMPARE(last(), words);
        } else if (what == "the diagonals and the last move") {
            key(Qt::Key_Space);
            QStringList said;
            // The order matters: the answers are joined as they come, D's before L's.
            for (Qt::Key k : {Qt::Key_D, Qt::Key_L}) {
                key(k);
                QTRY_VERIFY(!m_tool->told.isEmpty());
                said << last();
            }
            QCOMPARE(said.join(" | "), words);
        } else {
            // Both Space situations land here, and so would a new row whose name has no branch
            // above.
            key(Qt::Key_Space);
            if (what == "a refused press")
                key(Qt::Key_Space);
            QTRY_COMPARE(last(), words);
        }
    }

    // The title, the label, the menu and the box of a five say what the game says, whatever the
    // language.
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
        QCOMPARE(Form1->windowTitle(), QString("Form1"));
        QCOMPARE(Form1->Label1->text(), QString("Label1"));
        QCOMPARE(Form1->hra1->text(), QString("hra"));
        QCOMPARE(Form1->start1->text(), QString("start"));
        QCOMPARE(Form1->koniec1->text(), QString("koniec"));
        // Five X across row 1, the O beneath them: the box of the five.
        BoxAnswerer answer;
        // Cells are 30 pixels wide, so column index 2 is clicked at x = 75, its middle; y = 15 is
        // the first row and y = 45 the second. X and O alternate, and O's fifth click is left out
        // because X's fifth already completes the row.
        for (int col = 0; col < 5; ++col) {
            QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(30 * col + 15, 15));
            if (col < 4)
                QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(30 * col + 15, 45));
        }
        // A failed comparison leaves the test, so the first element is read only when there is
        // one.
        QCOMPARE(answer.seen.size(), std::size_t(1));
        const BoxSeen& box = answer.seen[0];
        QCOMPARE(box.caption + " | " + box.text + " | " + box.buttons.join(","),
                 QString("Information | Vyhral hrac c.X | OK"));
    }
};

GAME_TEST_MAIN(LadrimLanguagesTest)
#include "tst_ladrim_languages.moc"
