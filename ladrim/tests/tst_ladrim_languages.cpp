// Ladrim's words for assistive tools in the Slovak translation and in English, the source
// language, on the real form; the game's own Slovak texts stay as they are in both.

#include "ladrim/main_form.h"
#include "platform/controls/assistive_tools.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QTest>
#include <memory>

class LadrimLanguagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InLanguage> m_language;
    QStringList m_focused; // each focus a tool is told of: "name / description"

    void open(const QString& language)
    {
        m_language = std::make_unique<InLanguage>(language.toStdString());
        Application->CreateForm(Form1, "ladrim/main_form.form");
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        standInForAnAssistiveTool([this](QAccessibleEvent* e) {
            if (QAccessibleInterface* at = e->accessibleInterface();
                at && e->type() == QAccessible::Focus)
                m_focused << at->text(QAccessible::Name) + " / " +
                                 at->text(QAccessible::Description);
        });
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
    }

    static void key(Qt::Key k) { QTest::keyClick(Form1->windowHandle(), k); }

    static QString nameAndDescription(QObject* object)
    {
        QAccessibleInterface* at = QAccessible::queryAccessibleInterface(object);
        return at->text(QAccessible::Name) + " / " + at->text(QAccessible::Description);
    }

private slots:
    void cleanup()
    {
        standInForAnAssistiveTool({});
        Application->destroyForms();
        Form1 = nullptr;
        canvas = nullptr;
        oToMove = false;
        m_focused.clear();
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
        row("en", "the window",
            "Ladrim / The arrows move on the board, Space or Enter places "
            "the letter, F10 opens the menu.");
        row("sk", "the window",
            "Ladrim / Šípky sa pohybujú po hracej ploche, medzerník alebo "
            "Enter položí písmeno, F10 otvorí ponuku.");
        row("en", "the board",
            "board / 10 by 10 cells. Press a free cell to place the letter of the player to "
            "move; five in a row wins. The menu hra has start and koniec.");
        row("sk", "the board",
            "hracia plocha / 10 krát 10 políčok. Stlačením voľného políčka položíte písmeno "
            "hráča na ťahu; vyhráva päť v rade. Ponuka hra má položky start a koniec.");
        row("en", "an empty cell", "row 3, column 4, empty");
        row("sk", "an empty cell", "riadok 3, stĺpec 4, prázdne");
        row("en", "a keyed press and the turn", "row 1, column 1, X / O to move");
        row("sk", "a keyed press and the turn", "riadok 1, stĺpec 1, X / na ťahu je O");
        row("en", "a refused press", "row 1, column 1, X / taken");
        row("sk", "a refused press", "riadok 1, stĺpec 1, X / obsadené");
        row("en", "an edge", "row 1, column 1, empty / edge");
        row("sk", "an edge", "riadok 1, stĺpec 1, prázdne / okraj");
    }

    void theWordsInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, what);
        QFETCH(QString, words);
        open(language);
        const auto last = [this] { return m_focused.value(m_focused.size() - 1); };
        if (what == "the window") {
            QCOMPARE(nameAndDescription(Form1), words);
        } else if (what == "the board") {
            QCOMPARE(nameAndDescription(Form1->Image1), words);
        } else if (what == "an empty cell") {
            QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
            QCOMPARE(board->tableInterface()->cellAt(2, 3)->text(QAccessible::Name), words);
        } else if (what == "an edge") {
            key(Qt::Key_Left);
            QTRY_COMPARE(last(), words);
        } else {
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
        for (int col = 0; col < 5; ++col) {
            QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(30 * col + 15, 15));
            if (col < 4)
                QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(30 * col + 15, 45));
        }
        QCOMPARE(answer.seen.size(), std::size_t(1));
        const BoxSeen& box = answer.seen[0];
        QCOMPARE(box.caption + " | " + box.text + " | " + box.buttons.join(","),
                 QString("Information | Vyhral hrac c.X | OK"));
    }
};

GAME_TEST_MAIN(LadrimLanguagesTest)
#include "tst_ladrim_languages.moc"
