// Brenvik's words for assistive tools in the Slovak translation and in English, the source
// language, through the real form's keys and ticks: each piece, its moves, its landing with the
// plural of the rows gone, the well asked for, the cells and the end.

#include "brenvik/main_form.h"
#include "brenvik/tests/pieces.h"
#include "brenvik/tests/well_rows.h"
#include "platform/runtime.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Each table row gets a freshly created form, and what its well, Image1, tells assistive tools is
// compared with the expected words. open sets the language and the clock, creates the form and
// starts a spy on the told signal. keys and landing then lay out a well, drive the form by key
// clicks or one timer tick, and return what the spy caught; the well's name, its cells and the end
// are read from the image instead. The field and Form1 are shared with the game, so open has to
// come first and cleanup after each row.
class BrenvikLanguagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InLanguage> m_language;
    std::unique_ptr<QSignalSpy> m_told;

    void open(const QString& language)
    {
        // The language comes before the form, so that the form is created with its words already
        // in force.
        m_language = std::make_unique<InLanguage>(language.toStdString());
        now = 1'000'000;
        readerClock = handClock;
        Application->CreateForm(Form1, "brenvik/main_form.form");
        now += 60'000; // the window's own words long said
        // With the timer off, time passes for the piece only when a test calls tick, and no stray
        // step can add words.
        Form1->Timer1->SetEnabled(false);
        Form1->show();
        // The spy is made last, so it misses whatever is told while the form is created and shown.
        m_told = std::make_unique<QSignalSpy>(Form1->Image1, &TImage::told);
    }

    void tick() { Form1->Timer1Timer(Form1->Timer1); }

    QString told()
    {
        QStringList words;
        for (const QList<QVariant>& call : *m_told)
            words << call.at(0).toString();
        // Emptied here, so that the next call returns only newer words.
        m_told->clear();
        return words.join(" | ");
    }

    // A landing over the well given, the next piece a T.
    QString landing(const QStringList& well, int p, int r, int x, int y)
    {
        // There is a single tick, so p, r, x and y must place the piece where it already rests on
        // something.
        fillWell(field, well);
        place(p, r, x, y);
        // This has to be settled before the tick, because the tick that lands one piece also
        // brings in the next and tells its columns and fall.
        nextPieceWillBe(3);
        tick();
        return told();
    }

    // The keys given, one after another, on the piece placed in the well given.
    QString keys(const QStringList& well, int p, int r, int x, int y, const QList<Qt::Key>& keys)
    {
        fillWell(field, well);
        place(p, r, x, y);
        for (Qt::Key k : keys)
            QTest::keyClick(Form1, k);
        return told();
    }

private slots:
    void cleanup()
    {
        // The spy goes before the image it listens to, and the language last, after the form that
        // uses it. Qt Test calls this after each table row, also when a comparison has failed.
        m_told.reset();
        Application->destroyForms();
        Form1 = nullptr;
        m_language.reset();
    }

    void theWordsInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("words");
        // The text in what also picks the branch in theWordsInEachLanguage, so it must match there
        // letter for letter; a text that matches none runs the case for the end.
        const auto row = [](const char* language, const char* what, const char* words) {
            QTest::addRow("%s: %s", language, what) << language << what << QString(words);
        };
        row("en", "the well",
            "well / Left and Right move the piece, Up turns it, Down pushes it "
            "down, S says where it is and the stack.");
        row("sk", "the well",
            "studňa / Šípky doľava a doprava posúvajú dielik, šípka hore ho "
            "otáča, šípka dole ho posúva nadol, S povie, kde je, a výšky kopy.");
        row("en", "the cells",
            "row 3, column 4, piece | row 2, column 1, empty | row 20, column 1, block");
        row("sk", "the cells",
            "riadok 3, stĺpec 4, dielik | riadok 2, stĺpec 1, prázdne | riadok 20, stĺpec 1, "
            "kocka");
        // A turn names the piece, a move only its columns and fall. The fall is counted from the
        // lowest cell: row 3 to row 20 gives 17.
        row("en", "a turn", "T, columns 5 to 6, falls 17");
        row("sk", "a turn", "T, stĺpce 5 až 6, klesne o 17");
        row("en", "a move", "columns 3 to 5, falls 17");
        row("sk", "a move", "stĺpce 3 až 5, klesne o 17");
        row("en", "a turn to an upright bar", "bar, column 5, falls 16");
        row("sk", "a turn to an upright bar", "tyč, stĺpec 5, klesne o 16");
        row("en", "a square", "square, columns 5 to 6, falls 17");
        row("sk", "a square", "štvorec, stĺpce 5 až 6, klesne o 17");
        row("en", "a refused move", "column 1, falls 16 | refused");
        row("sk", "a refused move", "stĺpec 1, klesne o 16 | nedá sa");
        row("en", "down to the stack", "falls 1 | landed");
        row("sk", "down to the stack", "klesne o 1 | dopadol");
        row("en", "the well asked for", "J, columns 6 to 8, falls 8. heights 1 1 0 2 2 2 2 1 1 1");
        row("sk", "the well asked for", "J, stĺpce 6 až 8, klesne o 8. výšky 1 1 0 2 2 2 2 1 1 1");
        row("en", "a landing with no row", "T, columns 4 to 6, falls 15");
        row("sk", "a landing with no row", "T, stĺpce 4 až 6, klesne o 15");
        // Slovak has one plural form for 1 and another for 2 to 4, so both are tried; a piece of
        // four cells cannot fill more than four rows.
        row("en", "a landing with one row", "T, columns 4 to 6, falls 17. 1 row gone");
        row("sk", "a landing with one row", "T, stĺpce 4 až 6, klesne o 17. zmizol 1 riadok");
        row("en", "a landing with two rows", "T, columns 4 to 6, falls 16. 2 rows gone");
        row("sk", "a landing with two rows", "T, stĺpce 4 až 6, klesne o 16. zmizli 2 riadky");
        row("en", "a landing with four rows", "T, columns 4 to 6, falls 16. 4 rows gone");
        row("sk", "a landing with four rows", "T, stĺpce 4 až 6, klesne o 16. zmizli 4 riadky");
        row("en", "the end", "The game is over: the new piece does not fit.");
        row("sk", "the end", "Hra sa skončila: nový dielik sa nezmestí.");
    }

    void theWordsInEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, what);
        QFETCH(QString, words);
        open(language);
        if (what == "the well") {
            QAccessibleInterface* well = QAccessible::queryAccessibleInterface(Form1->Image1);
            QCOMPARE(well->text(QAccessible::Name) + " / " + well->text(QAccessible::Description),
                     words);
        } else if (what == "the cells") {
            fillWell(field, {"20 #........."});
            place(3, 1, 4, 1);
            QAccessibleTableInterface* well =
                QAccessible::queryAccessibleInterface(Form1->Image1)->tableInterface();
            QStringList names;
            // The table counts from 0 and the words from 1: {2, 3} is row 3, column 4, a cell of
            // the placed T.
            for (auto [row, column] : {std::pair{2, 3}, {1, 0}, {19, 0}})
                names << well->cellAt(row, column)->text(QAccessible::Name);
            QCOMPARE(names.join(" | "), words);
        } else if (what == "a turn") {
            QCOMPARE(keys({}, 3, 1, 4, 1, {Qt::Key_Up}), words);
        } else if (what == "a move") {
            QCOMPARE(keys({}, 3, 1, 4, 1, {Qt::Key_Left}), words);
        } else if (what == "a turn to an upright bar") {
            QCOMPARE(keys({}, 4, 1, 4, 1, {Qt::Key_Up}), words);
        } else if (what == "a square") {
            QCOMPARE(keys({}, 2, 4, 4, 1, {Qt::Key_Up}), words);
        } else if (what == "a refused move") {
            // With x 1 the bar stands in column 2. The first Left takes it to column 1, and the
            // second would put it on the border.
            QCOMPARE(keys({}, 4, 2, 1, 1, {Qt::Key_Left, Qt::Key_Left}), words);
        } else if (what == "down to the stack") {
            // With y 17 the bar lies on row 18. The first Down leaves it one row above the floor,
            // the second puts it on row 20.
            QCOMPARE(keys({}, 4, 1, 4, 17, {Qt::Key_Down, Qt::Key_Down}), words);
        } else if (what == "the well asked for") {
            // Heights run from column 1 to 10: column 3 is open to the floor and gives 0, columns
            // 4 to 7 reach row 19 and give 2.
            QCOMPARE(keys({"19 ...####...", "20 ##.#######"}, 1, 2, 6, 9, {Qt::Key_S}), words);
        } else if (what == "a landing with no row") {
            // The bar lands on row 19 in columns 4 to 7, and the gap in column 3 keeps row 20 from
            // filling. The T then stops on row 18, 15 below row 3.
            QCOMPARE(landing({"20 ##.#######"}, 4, 1, 4, 18), words);
        } else if (what == "a landing with one row") {
            QCOMPARE(landing({"19 #.........", "20 #########."}, 4, 2, 9, 17), words);
        } else if (what == "a landing with two rows") {
            // The square fills columns 9 and 10 of rows 19 and 20. Old row 18 drops to row 20 with
            // its block in column 4, under the new T, which therefore falls 16 and not 17.
            QCOMPARE(landing({"16 .#........", "17 ..#.......", "18 #..#......", "19 ########..",
                              "20 ########.."},
                             2, 1, 8, 18),
                     words);
        } else if (what == "a landing with four rows") {
            QCOMPARE(landing({"16 ....#.....", "17 #########.", "18 #########.", "19 #########.",
                              "20 #########."},
                             4, 2, 9, 17),
                     words);
        } else {
            // The block in row 1, column 6 is in the way of the new J. The closing words are read
            // from the image's description, not from the spy.
            fillWell(field, {"1 .....#...."});
            place(4, 1, 0, 19);
            nextPieceWillBe(1);
            tick();
            QCOMPARE(Form1->Image1->accessibleDescription(), words);
        }
    }
};

GAME_TEST_MAIN(BrenvikLanguagesTest)
#include "tst_brenvik_languages.moc"
