// Brenvik's words for assistive tools in the Slovak translation and in English, the source
// language, through the real form's keys and ticks: each piece, its moves, its landing with the
// plural of the rows gone, the cells and the end.

#include "brenvik/main_form.h"
#include "brenvik/tests/well_rows.h"
#include "platform/runtime.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A piece already told by its name, or not yet.
void place(int p, int r, int x, int y, bool named = true)
{
    piece = p;
    rotation = r;
    posX = x;
    posY = y;
    pieceNamed = named;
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

class BrenvikLanguagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InLanguage> m_language;
    std::unique_ptr<QSignalSpy> m_told;

    void open(const QString& language)
    {
        m_language = std::make_unique<InLanguage>(language.toStdString());
        Application->CreateForm(Form1, "brenvik/main_form.form");
        Form1->Timer1->SetEnabled(false);
        Form1->show();
        m_told = std::make_unique<QSignalSpy>(Form1->Image1, &TImage::told);
    }

    void tick() { Form1->Timer1Timer(Form1->Timer1); }

    QString told()
    {
        QStringList words;
        for (const QList<QVariant>& call : *m_told)
            words << call.at(0).toString();
        m_told->clear();
        return words.join(" | ");
    }

    // A landing over the well given, the next piece a T.
    QString landing(const QStringList& well, int p, int r, int x, int y)
    {
        setWell(well);
        place(p, r, x, y);
        nextPieceWillBe(3);
        tick();
        return told();
    }

private slots:
    void cleanup()
    {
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
        const auto row = [](const char* language, const char* what, const char* words) {
            QTest::addRow("%s: %s", language, what) << language << what << QString(words);
        };
        row("en", "the well",
            "well / The well is 10 cells wide and 20 deep. Left and Right move "
            "the falling piece, Up turns it, Down pushes it one row down.");
        row("sk", "the well",
            "studňa / Studňa je široká 10 políčok a hlboká 20. Šípky doľava a doprava posúvajú "
            "padajúci dielik, šípka hore ho otáča, šípka dole ho posunie o riadok nižšie.");
        row("en", "the cells",
            "row 3, column 4, piece | row 2, column 1, empty | row 20, column "
            "1, block");
        row("sk", "the cells",
            "riadok 3, stĺpec 4, dielik | riadok 2, stĺpec 1, prázdne | "
            "riadok 20, stĺpec 1, kocka");
        row("en", "the first arrow, then a move",
            "T, columns 3 to 5, falls 17 | columns 2 to 4, falls 17");
        row("sk", "the first arrow, then a move",
            "T, stĺpce 3 až 5, klesne o 17 | stĺpce 2 až 4, klesne o 17");
        row("en", "a turn to an upright bar", "bar, column 5, falls 16");
        row("sk", "a turn to an upright bar", "tyč, stĺpec 5, klesne o 16");
        row("en", "a square", "square, columns 5 to 6, falls 17");
        row("sk", "a square", "štvorec, stĺpce 5 až 6, klesne o 17");
        row("en", "a refused move", "column 1, falls 16 | refused");
        row("sk", "a refused move", "stĺpec 1, klesne o 16 | nedá sa");
        row("en", "down to the stack", "falls 1 | landed");
        row("sk", "down to the stack", "klesne o 1 | dopadol");
        row("en", "a landing with no row",
            "locked, heights 1 1 0 2 2 2 2 1 1 1. T, columns 4 to 6, falls 15");
        row("sk", "a landing with no row",
            "uložený, výšky 1 1 0 2 2 2 2 1 1 1. T, stĺpce 4 až 6, klesne o 15");
        row("en", "a landing with one row",
            "locked, 1 row gone, heights 1 0 0 0 0 0 0 0 0 3. T, columns 4 to 6, falls 17");
        row("sk", "a landing with one row",
            "uložený, zmizol 1 riadok, výšky 1 0 0 0 0 0 0 0 0 3. T, stĺpce 4 až 6, klesne o 17");
        row("en", "a landing with two rows",
            "locked, 2 rows gone, heights 1 3 2 1 0 0 0 0 0 0. T, columns 4 to 6, falls 16");
        row("sk", "a landing with two rows",
            "uložený, zmizli 2 riadky, výšky 1 3 2 1 0 0 0 0 0 0. T, stĺpce 4 až 6, klesne o 16");
        row("en", "a landing with four rows",
            "locked, 4 rows gone, heights 0 0 0 0 1 0 0 0 0 0. T, columns 4 to 6, falls 16");
        row("sk", "a landing with four rows",
            "uložený, zmizli 4 riadky, výšky 0 0 0 0 1 0 0 0 0 0. T, stĺpce 4 až 6, klesne o 16");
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
            setWell({"20 #........."});
            place(3, 1, 4, 1);
            QAccessibleTableInterface* well =
                QAccessible::queryAccessibleInterface(Form1->Image1)->tableInterface();
            QStringList names;
            for (auto [row, column] : {std::pair{2, 3}, {1, 0}, {19, 0}})
                names << well->cellAt(row, column)->text(QAccessible::Name);
            QCOMPARE(names.join(" | "), words);
        } else if (what == "the first arrow, then a move") {
            setWell({});
            place(3, 1, 4, 1, false);
            QTest::keyClick(Form1, Qt::Key_Left);
            QTest::keyClick(Form1, Qt::Key_Left);
            QCOMPARE(told(), words);
        } else if (what == "a turn to an upright bar") {
            setWell({});
            place(4, 1, 4, 1);
            QTest::keyClick(Form1, Qt::Key_Up);
            QCOMPARE(told(), words);
        } else if (what == "a square") {
            setWell({});
            place(2, 4, 4, 1);
            QTest::keyClick(Form1, Qt::Key_Up);
            QCOMPARE(told(), words);
        } else if (what == "a refused move") {
            setWell({});
            place(4, 2, 1, 1);
            QTest::keyClick(Form1, Qt::Key_Left);
            QTest::keyClick(Form1, Qt::Key_Left);
            QCOMPARE(told(), words);
        } else if (what == "down to the stack") {
            setWell({});
            place(4, 1, 4, 17);
            QTest::keyClick(Form1, Qt::Key_Down);
            QTest::keyClick(Form1, Qt::Key_Down);
            QCOMPARE(told(), words);
        } else if (what == "a landing with no row") {
            QCOMPARE(landing({"20 ##.#######"}, 4, 1, 4, 18), words);
        } else if (what == "a landing with one row") {
            QCOMPARE(landing({"19 #.........", "20 #########."}, 4, 2, 9, 17), words);
        } else if (what == "a landing with two rows") {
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
            setWell({"1 .....#...."});
            place(4, 1, 0, 19);
            nextPieceWillBe(1);
            tick();
            QCOMPARE(Form1->Image1->accessibleDescription(), words);
        }
    }
};

GAME_TEST_MAIN(BrenvikLanguagesTest)
#include "tst_brenvik_languages.moc"
