// The falling-block game through its real form: the piece table, the fit test, the picture, the
// clock and the keys.

#include "brenvik/main_form.h"
#include "brenvik/tests/well_rows.h"
#include "platform/runtime.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <set>
#include <utility>

namespace {

using Cells = std::set<std::pair<int, int>>; // (row, column)

// Collects a pattern's filled cells with rows and columns counted from 1 within the 4 x 4 box: the
// square in rotation 1 gives (2, 2), (2, 3), (3, 2) and (3, 3). The set sorts by row first, so its
// first element lies in the topmost row used.
Cells cellsOf(int p, int r)
{
    Cells cells;
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i)
            if (shapes(p, r, j, i) == 1)
                cells.insert({j, i});
    return cells;
}

// Moves the cells without keeping them inside the box, so coordinates may turn zero or negative;
// callers compare the results and do not look them up in the table.
Cells shifted(const Cells& cells, int rows, int cols)
{
    Cells out;
    for (auto [row, col] : cells)
        out.insert({row + rows, col + cols});
    return out;
}

// The shape alone, wherever it stands in its box.
Cells normalized(const Cells& cells)
{
    // Both start above the largest coordinate a pattern can give, so the first cell replaces them.
    // An empty set skips the loop and comes back empty.
    int top = 99, left = 99;
    for (auto [row, col] : cells) {
        top = std::min(top, row);
        left = std::min(left, col);
    }
    // The topmost row and the leftmost column become 0, so two equal shapes compare equal wherever
    // they stood.
    return shifted(cells, -top, -left);
}

// A quarter turn as seen on the screen, y downwards.
Cells turned(const Cells& cells, bool clockwise)
{
    Cells out;
    // Clockwise, T 1 with cells (0, 1), (1, 0), (1, 1), (1, 2) becomes (1, 0), (0, -1), (1, -1),
    // (2, -1). Normalizing moves that one column right, to the upright bar of three with its point
    // on the right, which is T 2.
    for (auto [row, col] : cells)
        out.insert(clockwise ? std::pair{col, -row} : std::pair{-col, row});
    return normalized(out);
}

// Checks the ring of ones that makes the fit test refuse the walls and the floor: columns -2 to 0
// and 11 to 13, and rows 21 to 23. Locking adds the whole 4 x 4 box to the well, empty cells
// included, so a piece locked over the edge would leave a 2 here.
bool borderIntact()
{
    for (int s = -2; s <= 13; ++s)
        for (int t = 1; t <= 23; ++t)
            if ((s < 1 || s > 10 || t > 20) && field(s, t) != 1)
                return false;
    return true;
}

// Sets the piece without a fit test and without drawing, so tests can also put it over blocks. x
// and y are where the box's corner goes, not the first filled cell: the upright bar fills box
// column 2, so x = 0 stands it in well column 1.
void place(int p, int r, int x, int y)
{
    piece = p;
    rotation = r;
    posX = x;
    posY = y;
}

// A seed after which the next piece drawn is the one wanted.
std::uint32_t seedGiving(int wanted)
{
    // Tries seeds in turn until the first draw gives the wanted piece. The trial draw uses the
    // generator, so the caller has to assign the returned seed to RandSeed itself, right before
    // the tick that deals the piece.
    for (std::uint32_t seed = 1;; ++seed) {
        RandSeed = seed;
        if (Random(7) + 1 == wanted)
            return seed;
    }
}

// Needs a picture: the pointer is null until the first tick or key has drawn the well, so tests
// check for that before they read pixels.
const QImage& picture()
{
    return *Form1->Image1->Picture();
}

// Each well cell by the colour inside it: '.' white, '#' blue, 'R' red.
QStringList shownWell()
{
    // A single odd row makes the comparison fail with a readable difference, where reading pixels
    // would go through a null pointer.
    if (!Form1->Image1->Picture())
        return {"no picture"};
    QStringList rows;
    for (int t = 1; t <= 20; ++t) {
        QString cells;
        for (int s = 1; s <= 10; ++s) {
            // Cell s covers pixels 15 * s - 14 to 15 * s - 1, so this point lies well inside the
            // outline: cell 1 covers 1 to 14 and is read at 8, and cell 10 covers 136 to 149 and
            // is read at 143.
            const QColor c = pixel(picture(), 15 * s - 7, 15 * t - 7);
            // A colour other than the three, such as the black of a misplaced outline, shows as
            // '?' and matches no expected row.
            cells += c == kWhite ? '.' : c == kBlue ? '#' : c == kRed ? 'R' : '?';
        }
        rows << cells;
    }
    return rows;
}

// What shownWell should give: the well rows as fillWell takes them, the piece's cells red.
QStringList expectedWell(const QStringList& well, int p, int r, int x, int y)
{
    // Rows that the caller does not list are expected to be empty.
    QStringList rows(20, "..........");
    // The number before the space is the well row counted from 1, and the rest is its ten cells:
    // "20 #........#" replaces the string at index 19.
    for (const QString& line : well)
        rows[line.section(' ', 0, 0).toInt() - 1] = line.section(' ', 1);
    // The pattern cell and the position both count from 1, hence the 2: J in rotation 1 at x = 4,
    // y = 1 has a cell at row 1, column 3, which lands at index 0, 5. Writing the piece last puts
    // it over blocks, as DrawField does. The piece has to lie wholly inside the well.
    for (auto [row, col] : cellsOf(p, r))
        rows[y + row - 2][x + col - 2] = 'R';
    return rows;
}

// Walks the pixel lines between and around the cells: columns 0, 15 up to 150 and rows 0, 15 up to
// 300. Cells start one pixel after such a line and end one before the next, so a rectangle one
// pixel too large leaves a mark here.
bool gridIsWhite()
{
    for (int x = 0; x <= 150; x += 15)
        for (int y = 0; y <= 300; ++y)
            if (pixel(picture(), x, y) != kWhite)
                return false;
    for (int y = 0; y <= 300; y += 15)
        for (int x = 0; x <= 150; ++x)
            if (pixel(picture(), x, y) != kWhite)
                return false;
    return true;
}

// What an assistive tool reads of the well: each row's cells as 'R' piece, '#' block, '.' empty.
QStringList readWell()
{
    // Goes through the same interface a screen reader asks, not through the form's variables, so
    // the result can be set against both the expected well and the picture.
    QAccessibleTableInterface* well =
        QAccessible::queryAccessibleInterface(Form1->Image1)->tableInterface();
    QStringList rows;
    for (int t = 0; t < 20; ++t) {
        QString cells;
        for (int s = 0; s < 10; ++s) {
            const QString name = well->cellAt(t, s)->text(QAccessible::Name);
            // The table counts rows and columns from 0 but its cell names count from 1. A name
            // that begins with the wrong position keeps its beginning, matches none of the three
            // words and becomes '?', so wrong positions are caught along with wrong contents.
            const QString head = QString("row %1, column %2, ").arg(t + 1).arg(s + 1);
            const QString said = name.startsWith(head) ? name.mid(head.size()) : name;
            cells += said == "piece" ? 'R' : said == "block" ? '#' : said == "empty" ? '.' : '?';
        }
        rows << cells;
    }
    return rows;
}

} // namespace

// Qt Test runs init before and cleanup after each test, and again for each row of a data-driven
// one, so the global well and piece start from a newly created form. Time passes by calling tick,
// which runs the timer's handler directly.
class BrenvikTest : public QObject {
    Q_OBJECT

    void tick() { Form1->Timer1Timer(Form1->Timer1); }

private slots:
    void init()
    {
        Application->CreateForm(Form1, "brenvik/main_form.form");
        QVERIFY(Form1->Timer1->Enabled());
        QCOMPARE(Form1->Timer1->interval(), 1000);
        // Stopped once its starting state is checked, so that a real second passing cannot move
        // the piece in the middle of a test. Tests about the end of the game turn it on again
        // themselves.
        Form1->Timer1->SetEnabled(false);
        Form1->show();
    }

    void cleanup()
    {
        Application->destroyForms();
        // The pointer is global and would otherwise still hold the address of a destroyed form.
        Form1 = nullptr;
    }

    // The form seeds the generator from the clock: two games from the same state deal their own
    // orders of pieces.
    void eachGameDealsItsOwnOrderOfPieces()
    {
        const auto newGame = [] {
            Application->destroyForms();
            // Both games start from this same state, so a difference between them can come only
            // from the seeding done while the form is created.
            RandSeed = 1;
            Application->CreateForm(Form1, "brenvik/main_form.form");
            // The first piece alone would be a weak sign, as two games share it about one time in
            // seven; twenty more draws make a chance match negligible.
            QString order = QString::number(piece);
            for (int i = 0; i < 20; ++i)
                order += QString::number(Random(7) + 1);
            return order;
        };
        const QString first = newGame();
        QVERIFY2(newGame() != first, qPrintable(first));
    }

    // The expected patterns are drawn out by hand, one string for each box row from the top, so
    // the table is checked against something not computed from it. The row names give the shapes
    // behind the piece numbers 1 to 7.
    void patternsMatchThePictures_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("J 1") << 1 << 1 << QStringList{"..#.", "..#.", ".##.", "...."};
        QTest::newRow("J 2") << 1 << 2 << QStringList{"....", "###.", "..#.", "...."};
        QTest::newRow("J 3") << 1 << 3 << QStringList{"....", ".##.", ".#..", ".#.."};
        QTest::newRow("J 4") << 1 << 4 << QStringList{"....", ".#..", ".###", "...."};
        QTest::newRow("square 1") << 2 << 1 << QStringList{"....", ".##.", ".##.", "...."};
        QTest::newRow("square 2") << 2 << 2 << QStringList{"....", ".##.", ".##.", "...."};
        QTest::newRow("square 3") << 2 << 3 << QStringList{"....", ".##.", ".##.", "...."};
        QTest::newRow("square 4") << 2 << 4 << QStringList{"....", ".##.", ".##.", "...."};
        // The middle of the T does not stay in place over the rotations: it is at row 3, column 2,
        // then twice at row 2, column 2, then at row 2, column 3. A turn can therefore also shift
        // the piece by a cell, which is why the turn test compares shapes without their position.
        QTest::newRow("T 1") << 3 << 1 << QStringList{"....", ".#..", "###.", "...."};
        QTest::newRow("T 2") << 3 << 2 << QStringList{".#..", ".##.", ".#..", "...."};
        QTest::newRow("T 3") << 3 << 3 << QStringList{"....", "###.", ".#..", "...."};
        QTest::newRow("T 4") << 3 << 4 << QStringList{"..#.", ".##.", "..#.", "...."};
        QTest::newRow("bar 1") << 4 << 1 << QStringList{"....", "####", "....", "...."};
        QTest::newRow("bar 2") << 4 << 2 << QStringList{".#..", ".#..", ".#..", ".#.."};
        QTest::newRow("bar 3") << 4 << 3 << QStringList{"....", "####", "....", "...."};
        QTest::newRow("bar 4") << 4 << 4 << QStringList{".#..", ".#..", ".#..", ".#.."};
        QTest::newRow("L 1") << 5 << 1 << QStringList{"....", ".#..", ".#..", ".##."};
        QTest::newRow("L 2") << 5 << 2 << QStringList{"....", "..#.", "###.", "...."};
        QTest::newRow("L 3") << 5 << 3 << QStringList{".##.", "..#.", "..#.", "...."};
        QTest::newRow("L 4") << 5 << 4 << QStringList{"....", "###.", "#...", "...."};
        QTest::newRow("S 1") << 6 << 1 << QStringList{"....", ".#..", ".##.", "..#."};
        QTest::newRow("S 2") << 6 << 2 << QStringList{"....", "..##", ".##.", "...."};
        QTest::newRow("S 3") << 6 << 3 << QStringList{".#..", ".##.", "..#.", "...."};
        // S 4 lies one column left of S 2, while Z 2 and Z 4 are the same pattern, so the two
        // pieces do not behave as mirror images when turned.
        QTest::newRow("S 4") << 6 << 4 << QStringList{"....", ".##.", "##..", "...."};
        QTest::newRow("Z 1") << 7 << 1 << QStringList{"....", "..#.", ".##.", ".#.."};
        QTest::newRow("Z 2") << 7 << 2 << QStringList{"....", "##..", ".##.", "...."};
        QTest::newRow("Z 3") << 7 << 3 << QStringList{"..#.", ".##.", ".#..", "...."};
        QTest::newRow("Z 4") << 7 << 4 << QStringList{"....", "##..", ".##.", "...."};
    }

    void patternsMatchThePictures()
    {
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(QStringList, rows);
        // Checks the drawn data itself: a slip in a string that adds or loses a cell fails here,
        // before the table is blamed.
        QCOMPARE(rows.join("").count('#'), 4);
        QStringList actual;
        for (int j = 1; j <= 4; ++j) {
            QString row;
            // A value other than 0 or 1 shows as '?'. DrawField would leave such a cell undrawn,
            // yet locking would still add it to the well.
            for (int i = 1; i <= 4; ++i)
                row += shapes(p, r, j, i) == 1 ? '#' : shapes(p, r, j, i) == 0 ? '.' : '?';
            actual << row;
        }
        QCOMPARE(actual, rows);
    }

    // rows/cols: where the same shape lies again, relative to the first; "cw"/"ccw": a quarter
    // turn.
    void turnsAsDescribed_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        for (int r = 1; r <= 4; ++r) {
            // The same step as the Up key takes: 1, 2 and 3 go on by one, and 4 goes back to 1.
            const int next = r % 4 + 1;
            const auto tag = [&](const char* name) {
                return QByteArray(name) + " " + QByteArray::number(r) + " to " +
                       QByteArray::number(next);
            };
            QTest::newRow(tag("J").constData()) << 1 << r << next << "ccw" << 0 << 0;
            QTest::newRow(tag("L").constData()) << 5 << r << next << "ccw" << 0 << 0;
            QTest::newRow(tag("T").constData()) << 3 << r << next << "cw" << 0 << 0;
            QTest::newRow(tag("square").constData()) << 2 << r << next << "same" << 0 << 0;
        }
        QTest::newRow("bar 1 to 2") << 4 << 1 << 2 << "cw" << 0 << 0;
        QTest::newRow("bar 1 and 3") << 4 << 1 << 3 << "same" << 0 << 0;
        QTest::newRow("bar 2 and 4") << 4 << 2 << 4 << "same" << 0 << 0;
        // Here the relation is about the pattern named in "to" alone: the bar's cells all have to
        // lie in the row or column named, and the two offsets are not used.
        QTest::newRow("bar 1 in row 2") << 4 << 1 << 1 << "row 2" << 0 << 0;
        QTest::newRow("bar 2 in column 2") << 4 << 2 << 2 << "column 2" << 0 << 0;
        QTest::newRow("S 1 to 2") << 6 << 1 << 2 << "cw" << 0 << 0;
        // S 1 fills box rows 2 to 4 and S 3 rows 1 to 3, hence -1 row: two turns leave the shape
        // the same but lift it by one.
        QTest::newRow("S 3 a row higher") << 6 << 1 << 3 << "same" << -1 << 0;
        QTest::newRow("S 4 a column left") << 6 << 2 << 4 << "same" << 0 << -1;
        QTest::newRow("Z 1 to 2") << 7 << 1 << 2 << "cw" << 0 << 0;
        QTest::newRow("Z 3 a row higher") << 7 << 1 << 3 << "same" << -1 << 0;
        QTest::newRow("Z 2 and 4 identical") << 7 << 2 << 4 << "same" << 0 << 0;
    }

    void turnsAsDescribed()
    {
        QFETCH(int, p);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, relation);
        QFETCH(int, rows);
        QFETCH(int, cols);
        const Cells a = cellsOf(p, from), b = cellsOf(p, to);
        // Compares positions in the box as well as shape, so a pattern that is right but stored
        // one cell off fails.
        if (relation == "same")
            QVERIFY(b == shifted(a, rows, cols));
        else if (relation == "row 2" || relation == "column 2") {
            const bool inRow = relation == "row 2";
            for (auto [row, col] : b)
                QCOMPARE(inRow ? row : col, 2);
        } else {
            // The next comparison ignores position, and a shape that equals its own quarter turn
            // would pass it with an unchanged pattern; this line asks for a real change.
            QVERIFY(b != a);
            QVERIFY(normalized(b) == turned(normalized(a), relation == "cw"));
        }
    }

    // This is what decides which new piece a block in row 1 can stop: J's cell at box column 3
    // comes out at well column 6 when the piece starts at x = 4, and the other six pieces leave
    // row 1 free.
    void onlyTheFirstPieceUsesPatternRow1InRotation1()
    {
        for (int p = 1; p <= 7; ++p) {
            const Cells cells = cellsOf(p, 1);
            QCOMPARE(cells.count({1, 3}) == 1, p == 1);
            // The first element of the set is in the topmost row used, so this covers the whole of
            // row 1, where the line before looks at column 3 alone.
            QCOMPARE(cells.begin()->first == 1, p == 1);
        }
    }

    void formAsDescribedAndTheWellEmpty()
    {
        QCOMPARE(Form1->windowTitle(), QString("Form1"));
        // Assistive tools hear which game the window is; the title stays the form's caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1)->text(QAccessible::Name),
                 QString("Brenvik"));
        QCOMPARE(Form1->pos(), QPoint(6, 201));
        QCOMPARE(Form1->client()->size(), QSize(180 - 8, 343 - 8 - 19));
        // Ten columns and twenty rows of 15 pixels, plus one pixel for the closing grid line: 151
        // x 301.
        QCOMPARE(Form1->Image1->geometry(), QRect(8, 8, 151, 301));
        // With no control holding the focus, the keys go to the form.
        QCOMPARE(Form1->focusWidget(), nullptr);
        QVERIFY(borderIntact());
        QCOMPARE(filledRows(field), QStringList());
        // The piece is drawn at random, so only its range can be checked; rotation and position
        // are fixed for a new piece.
        QVERIFY(piece >= 1 && piece <= 7);
        QCOMPARE(rotation, 1);
        QCOMPARE(posX, 4);
        QCOMPARE(posY, 1);
        QCOMPARE(Form1->Image1->Picture(), nullptr);
    }

    void firstTickDrawsTheWellOnceThePieceHasFallen_data()
    {
        QTest::addColumn<int>("p");
        for (int p = 1; p <= 7; ++p)
            QTest::newRow(QByteArray::number(p).constData()) << p;
    }

    void firstTickDrawsTheWellOnceThePieceHasFallen()
    {
        QFETCH(int, p);
        // Replaces the randomly dealt piece and keeps the starting rotation and position, so each
        // shape is seen making its first fall.
        piece = p;
        QCOMPARE(Form1->Image1->Picture(), nullptr);
        tick();
        QCOMPARE(posY, 2);
        QVERIFY(Form1->Image1->Picture());
        QCOMPARE(picture().size(), QSize(151, 301));
        QCOMPARE(shownWell(), expectedWell({}, p, 1, 4, 2));
        // 200 cells of 14 x 14 with a black outline; the rest of the picture is the white grid.
        QCOMPARE(countPixels(picture(), kBlack), 200 * 52);
        // The inside of a cell is 12 x 12 = 144 pixels, and its outline is the remaining 196 - 144
        // = 52.
        QCOMPARE(countPixels(picture(), kRed), 4 * 144);
        // The grid is 45451 - 39200 = 6251 pixels, and the 196 cells without a piece add 144 white
        // ones each, 34475 in all. With 10400 black and 576 red this makes up the whole picture,
        // so no pixel has another colour.
        QCOMPARE(countPixels(picture(), kWhite), 151 * 301 - 200 * 196 + 196 * 144);
        QVERIFY(gridIsWhite());
    }

    void filledCellsBlueAndThePieceRedOverThem()
    {
        fillWell(field, {"1 .....#....", "2 .....##...", "20 #........#"});
        // J covers columns 5 and 6 here and lies over the blocks in rows 1 and 2. Drawing does not
        // ask whether the piece fits, and red has to win.
        place(1, 1, 4, 1);
        DrawField();
        QCOMPARE(shownWell().mid(0, 3), (QStringList{".....R....", ".....R#...", "....RR...."}));
        QCOMPARE(shownWell()[19], QString("#........#"));
        // The lower left cell spans 1 to 14 across and 286 to 299 down. Its two opposite corners
        // belong to the outline, and the points one pixel further in already have the fill colour.
        QCOMPARE(pixel(picture(), 1, 286), kBlack);
        QCOMPARE(pixel(picture(), 14, 299), kBlack);
        QCOMPARE(pixel(picture(), 2, 287), kBlue);
        QCOMPARE(pixel(picture(), 13, 298), kBlue);
    }

    void gridStaysWhiteAfterManyRedraws()
    {
        fillWell(field, {"19 ##.#.#.#..", "20 #########."});
        place(3, 1, 4, 1);
        // A fixed seed deals the same pieces on each run, so a failure can be repeated.
        RandSeed = 12345;
        const Word keys[] = {VK_LEFT,  VK_LEFT,  VK_LEFT,  VK_LEFT,  VK_UP,    VK_RIGHT, VK_RIGHT,
                             VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_UP};
        for (int round = 0; round < 30; ++round) {
            // The handler takes the key by reference, so each constant is first copied into a
            // variable.
            for (Word key : keys)
                Form1->FormKeyDown(Form1, key, 0);
            QVERIFY(Fits(piece, rotation, posX, posY)); // the game goes on
            tick();
        }
        QVERIFY(gridIsWhite());
        // The count stays the same however the well fills, because blue, white and red cells have
        // the same outline and a piece covers whole cells.
        QCOMPARE(countPixels(picture(), kBlack), 200 * 52);
        QVERIFY(borderIntact());
    }

    void pieceFallsARowATickAndLocksOnTheNext()
    {
        place(4, 1, 4, 1);
        // The flat bar lies in box row 2, so y = 19 puts it in well row 20; from y = 1 that takes
        // 18 ticks.
        for (int n = 2; n <= 19; ++n) {
            tick();
            QCOMPARE(posY, n);
        }
        // The bar already rests on the floor but is not yet part of the well: it takes one more
        // tick to lock it.
        QCOMPARE(filledRows(field), QStringList());
        // Set just before the locking tick, since that is the one that draws the next piece.
        RandSeed = seedGiving(2);
        tick();
        QCOMPARE(filledRows(field), QStringList{"20 ...####..."});
        QCOMPARE(piece, 2);
        QCOMPARE(rotation, 1);
        QCOMPARE(posX, 4);
        QCOMPARE(posY, 1);
        QCOMPARE(shownWell(), expectedWell({"20 ...####..."}, 2, 1, 4, 1));
    }

    void landedPieceSlidesAndTurnsUntilTheTickAndDownNeverLocks()
    {
        // The gap in row 20 is columns 2 to 5, while the bar stands over columns 1 to 4 and is
        // held up by the block in column 1. One step right lets it drop in.
        fillWell(field, {"20 #....#####"});
        place(4, 1, 1, 18); // cells in row 19, columns 1..4
        Word down = VK_DOWN;
        for (int n = 0; n < 3; ++n)
            Form1->FormKeyDown(Form1, down, 0);
        QCOMPARE(posY, 18);
        QCOMPARE(filledRows(field), QStringList{"20 #....#####"});
        Word right = VK_RIGHT;
        Form1->FormKeyDown(Form1, right, 0);
        Form1->FormKeyDown(Form1, down, 0);
        QCOMPARE(posX, 2);
        QCOMPARE(posY, 19);
        // The bar now lies on the floor and would fill row 20, yet Down leaves both the piece and
        // the well as they are.
        Form1->FormKeyDown(Form1, down, 0);
        QCOMPARE(posY, 19);
        QCOMPARE(filledRows(field), QStringList{"20 #....#####"});
        RandSeed = seedGiving(3);
        tick();
        // The tick locks the bar, row 20 becomes full and is taken out at once, which leaves the
        // well empty.
        QCOMPARE(filledRows(field), QStringList());
        QCOMPARE(piece, 3);
        QCOMPARE(posY, 1);
    }

    void lockRemovesFullRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("rows 19 and 20 at once")
            << QStringList{"16 .#........", "17 ..#.......", "18 #..#......", "19 ########..",
                           "20 ########.."}
            << 2 << 1 << 8 << 18 << QStringList{"18 .#........", "19 ..#.......", "20 #..#......"};
        // The upright bar in column 10 fills rows 18 and 20 but not 19. Row 18 goes first and then
        // row 20, so what lay above both falls two rows (16 to 18) and row 19 falls one, with the
        // bar's cell still in it.
        QTest::newRow("rows 18 and 20, not 19")
            << QStringList{"16 .......#..", "17 ...#......", "18 #########.", "19 #.#.#.#.#.",
                           "20 #########."}
            << 4 << 2 << 9 << 17 << QStringList{"18 .......#..", "19 ...#.....#", "20 #.#.#.#.##"};
        QTest::newRow("row 1 ends empty")
            << QStringList{"1 #.........", "2 ..#.......", "20 ###....###"} << 4 << 1 << 4 << 19
            << QStringList{"2 #.........", "3 ..#......."};
        // Nothing lies above row 1, so it is just emptied, and row 2 must stay where it is.
        QTest::newRow("a full row 1 goes")
            << QStringList{"1 ##########", "2 ..#......."} << 2 << 1 << 0 << 18
            << QStringList{"2 ..#.......", "19 ##........", "20 ##........"};
        // Rows go from the top down: taking out row 1 moves nothing, then taking out row 20 brings
        // row 2 down to row 3.
        QTest::newRow("rows 1 and 20 go")
            << QStringList{"1 ##########", "2 ..#.......", "20 ###....###"} << 4 << 1 << 4 << 19
            << QStringList{"3 ..#......."};
        QTest::newRow("four rows with one bar")
            << QStringList{"16 ..#.......", "17 #########.", "18 #########.", "19 #########.",
                           "20 #########."}
            << 4 << 2 << 9 << 17 << QStringList{"20 ..#......."};
        // The bar comes to rest in row 19 because row 20 has blocks under columns 4 to 7, and row
        // 20 keeps its gap in column 3.
        QTest::newRow("nothing full") << QStringList{"20 ##.#######"} << 4 << 1 << 4 << 18
                                      << QStringList{"19 ...####...", "20 ##.#######"};
    }

    // The piece stands where it can fall no further, so the next tick locks it.
    void lockRemovesFullRows()
    {
        QFETCH(QStringList, before);
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QStringList, after);
        fillWell(field, before);
        place(p, r, x, y);
        // These two lines check the case itself: the piece may stand where it is put but cannot
        // fall, so the tick has to lock it.
        QVERIFY(Fits(p, r, x, y));
        QVERIFY(!Fits(p, r, x, y + 1));
        // A square appears in rows 2 and 3, columns 5 and 6, so the picture can be compared with a
        // known new piece as well.
        RandSeed = seedGiving(2);
        tick();
        QCOMPARE(filledRows(field), after);
        QVERIFY(borderIntact());
        QCOMPARE(posY, 1);
        QCOMPARE(shownWell(), expectedWell(after, 2, 1, 4, 1));
    }

    void gameEndsWhenTheNextPieceDoesNotFit_data()
    {
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("ends");
        for (int p = 1; p <= 7; ++p)
            QTest::newRow(QByteArray::number(p).constData()) << p << (p == 1);
    }

    void gameEndsWhenTheNextPieceDoesNotFit()
    {
        QFETCH(int, next);
        QFETCH(bool, ends);
        // init stopped the timer, so it must run again before the test can tell whether the tick
        // stops it.
        Form1->Timer1->SetEnabled(true);
        // A new piece starts at x = 4, y = 1, and of the seven only J has a cell at row 1, column
        // 6. This one block therefore ends the game for J and lets the others in.
        fillWell(field, {"1 .....#...."});
        // The square already rests on the floor in columns 1 and 2, far from the new piece, so the
        // tick locks it without filling a row.
        place(2, 1, 0, 18);
        RandSeed = seedGiving(next);
        BoxAnswerer boxes;
        tick();
        QCOMPARE(filledRows(field),
                 (QStringList{"1 .....#....", "19 ##........", "20 ##........"}));
        QCOMPARE(piece, next);
        QCOMPARE(Form1->Timer1->Enabled(), !ends);
        QCOMPARE(Form1->Timer1->isActive(), !ends);
        QVERIFY(boxes.seen.empty());
        // Drawn before the end test: the piece shows red over the cell that blocks it.
        QCOMPARE(shownWell()[0][5] == 'R', next == 1);
        // A tool hears the end where a player sees the picture stand still.
        const QString said =
            QAccessible::queryAccessibleInterface(Form1->Image1)->text(QAccessible::Description);
        QCOMPARE(said == "The game is over: the new piece does not fit.", ends);
        Form1->Timer1->SetEnabled(false);
    }

    void afterTheEndTheKeysStillMoveTheLastPiece()
    {
        Form1->Timer1->SetEnabled(true);
        fillWell(field, {"1 .....#...."});
        place(2, 1, 0, 18);
        RandSeed = seedGiving(1);
        tick();
        QVERIFY(!Form1->Timer1->Enabled());
        QCOMPARE(filledRows(field),
                 (QStringList{"1 .....#....", "19 ##........", "20 ##........"}));
        // J stands over the block at column 6, but a move tests only the place it goes to. One
        // column left it is clear, so the key is accepted.
        QTest::keyClick(Form1, Qt::Key_Left);
        QCOMPARE(posX, 3);
        QTest::keyClick(Form1, Qt::Key_Down);
        QCOMPARE(posY, 2);
        QTest::keyClick(Form1, Qt::Key_Up);
        QCOMPARE(rotation, 2);
        QCOMPARE(filledRows(field),
                 (QStringList{"1 .....#....", "19 ##........", "20 ##........"}));
        QVERIFY(!Form1->Timer1->Enabled());
        // The piece has moved down and left, so the block it covered shows again; every key draws
        // the whole well.
        QCOMPARE(shownWell()[0], QString(".....#...."));
    }

    void arrowKeys_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The x of the point is the change in posX and its y the change in posY; (0, 0) with the
        // rotation unchanged means the key was refused.
        QTest::addColumn<QPoint>("moved"); // columns, rows
        QTest::addColumn<int>("rotationAfter");
        const QStringList empty;
        const int none = Qt::NoModifier;
        QTest::newRow("left") << empty << 3 << 1 << 4 << 5 << int(Qt::Key_Left) << none
                              << QPoint(-1, 0) << 1;
        QTest::newRow("right") << empty << 3 << 1 << 4 << 5 << int(Qt::Key_Right) << none
                               << QPoint(1, 0) << 1;
        QTest::newRow("down") << empty << 3 << 1 << 4 << 5 << int(Qt::Key_Down) << none
                              << QPoint(0, 1) << 1;
        QTest::newRow("up turns") << empty << 3 << 1 << 4 << 5 << int(Qt::Key_Up) << none
                                  << QPoint(0, 0) << 2;
        // The case where the rotation wraps: 4 % 4 + 1 = 1.
        QTest::newRow("up from 4 to 1")
            << empty << 1 << 4 << 4 << 5 << int(Qt::Key_Up) << none << QPoint(0, 0) << 1;
        // The square looks the same in its four rotations, so the picture cannot show this turn;
        // the rotation number still has to go on.
        QTest::newRow("square turns in place")
            << empty << 2 << 1 << 4 << 5 << int(Qt::Key_Up) << none << QPoint(0, 0) << 2;
        // The upright bar fills box column 2, so x = 0 is well column 1 and x = 9, in the next
        // case, is column 10. The box itself may hang over the wall as long as its empty cells do.
        QTest::newRow("left at column 1")
            << empty << 4 << 2 << 0 << 5 << int(Qt::Key_Left) << none << QPoint(0, 0) << 2;
        QTest::newRow("right at column 10")
            << empty << 4 << 2 << 9 << 5 << int(Qt::Key_Right) << none << QPoint(0, 0) << 2;
        QTest::newRow("left to column 1")
            << empty << 4 << 2 << 1 << 5 << int(Qt::Key_Left) << none << QPoint(-1, 0) << 2;
        QTest::newRow("right to column 10")
            << empty << 4 << 2 << 8 << 5 << int(Qt::Key_Right) << none << QPoint(1, 0) << 2;
        QTest::newRow("down to row 20")
            << empty << 4 << 1 << 3 << 18 << int(Qt::Key_Down) << none << QPoint(0, 1) << 1;
        QTest::newRow("down at row 20")
            << empty << 4 << 1 << 3 << 19 << int(Qt::Key_Down) << none << QPoint(0, 0) << 1;
        // Lying flat, the bar would cover columns 0 to 3, and column 0 is wall. The turn is
        // refused and the piece is not pushed aside to make room; at x = 9 it would reach column
        // 12 and is refused as well.
        QTest::newRow("bar turn at the left wall")
            << empty << 4 << 2 << 0 << 5 << int(Qt::Key_Up) << none << QPoint(0, 0) << 2;
        QTest::newRow("bar turn at the right wall")
            << empty << 4 << 2 << 9 << 5 << int(Qt::Key_Up) << none << QPoint(0, 0) << 2;
        QTest::newRow("bar turn off the wall")
            << empty << 4 << 2 << 1 << 5 << int(Qt::Key_Up) << none << QPoint(0, 0) << 3;
        const QStringList column{"5 #.........", "6 #.........", "7 #........."};
        QTest::newRow("left into a filled cell")
            << column << 3 << 2 << 1 << 5 << int(Qt::Key_Left) << none << QPoint(0, 0) << 2;
        QTest::newRow("down onto a filled cell") << QStringList{"9 ....#....."} << 3 << 1 << 4 << 6
                                                 << int(Qt::Key_Down) << none << QPoint(0, 0) << 1;
        // T 1 leaves row 6, column 5 free, but T 2 in the same place has its point there, so the
        // block stops the turn and not the piece as it stands.
        QTest::newRow("turn into a filled cell") << QStringList{"6 ....#....."} << 3 << 1 << 3 << 5
                                                 << int(Qt::Key_Up) << none << QPoint(0, 0) << 1;
        QTest::newRow("shift left") << empty << 3 << 1 << 4 << 5 << int(Qt::Key_Left)
                                    << int(Qt::ShiftModifier) << QPoint(-1, 0) << 1;
        QTest::newRow("ctrl up") << empty << 3 << 1 << 4 << 5 << int(Qt::Key_Up)
                                 << int(Qt::ControlModifier) << QPoint(0, 0) << 2;
    }

    // Through the real key path; every key redraws, moved or not.
    void arrowKeys()
    {
        QFETCH(QStringList, well);
        QFETCH(int, p);
        QFETCH(int, r);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, moved);
        QFETCH(int, rotationAfter);
        fillWell(field, well);
        place(p, r, x, y);
        // With no picture before the key, finding one afterwards proves that the key drew it, even
        // when the move was refused.
        QCOMPARE(Form1->Image1->Picture(), nullptr);
        QTest::keyClick(Form1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(piece, p);
        QCOMPARE(posX, x + moved.x());
        QCOMPARE(posY, y + moved.y());
        QCOMPARE(rotation, rotationAfter);
        QVERIFY(Form1->Image1->Picture());
        QCOMPARE(shownWell(), expectedWell(well, p, rotation, posX, posY));
    }

    void otherKeysOnlyRedraw_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("draws");
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("letter") << int(Qt::Key_A) << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << true;
        // The handler draws on each key it is given, so a well that stays undrawn shows that Tab
        // does not reach it.
        QTest::newRow("tab") << int(Qt::Key_Tab) << false;
    }

    void otherKeysOnlyRedraw()
    {
        QFETCH(int, key);
        QFETCH(bool, draws);
        place(5, 3, 2, 7);
        QTest::keyClick(Form1, Qt::Key(key));
        QCOMPARE(piece, 5);
        QCOMPARE(rotation, 3);
        QCOMPARE(posX, 2);
        QCOMPARE(posY, 7);
        QCOMPARE(filledRows(field), QStringList());
        QCOMPARE(Form1->Image1->Picture() != nullptr, draws);
        if (draws)
            QCOMPARE(shownWell(), expectedWell({}, 5, 3, 2, 7));
    }

    void heldKeyRepeatsTheMoveAndFourTurnsComeBack()
    {
        place(1, 1, 4, 5);
        for (int n = 0; n < 5; ++n) {
            // Built by hand because the last argument marks the event as a repeat: the first press
            // is a plain one and the next four are what a held key sends.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), n > 0);
            QApplication::sendEvent(Form1, &repeat);
        }
        QCOMPARE(posX, 0); // J's cells start in box column 2: the fifth step is refused
        for (int n = 0; n < 4; ++n)
            QTest::keyClick(Form1, Qt::Key_Up);
        QCOMPARE(rotation, 1);
        QCOMPARE(shownWell(), expectedWell({}, 1, 1, 0, 5));
    }

    // Up turns every piece through its four rotations in order and back to the first, and the
    // well shows each as the table draws it.
    void upStepsThroughTheFourRotations_data()
    {
        QTest::addColumn<int>("p");
        const char* const names[] = {"J", "square", "T", "bar", "L", "S", "Z"};
        for (int p = 1; p <= 7; ++p)
            QTest::newRow(names[p - 1]) << p;
    }

    void upStepsThroughTheFourRotations()
    {
        QFETCH(int, p);
        // Far enough from walls and floor for each rotation to fit, so no turn is refused.
        place(p, 1, 4, 8);
        // The fifth turn shows that the cycle goes on after it has come back to 1.
        for (int expected : {2, 3, 4, 1, 2}) {
            QTest::keyClick(Form1, Qt::Key_Up);
            QCOMPARE(rotation, expected);
            QCOMPARE(piece, p);
            QCOMPARE(shownWell(), expectedWell({}, p, expected, 4, 8));
        }
    }

    void theWellIsATableThatOnlyReads()
    {
        QAccessibleInterface* well = QAccessible::queryAccessibleInterface(Form1->Image1);
        QCOMPARE(well->role(), QAccessible::Table);
        QCOMPARE(well->text(QAccessible::Name), QString("well"));
        QCOMPARE(well->text(QAccessible::Description),
                 QString("Left and Right move the piece, Up turns it, Down pushes it down, S says "
                         "where it is and the stack."));
        QCOMPARE(well->tableInterface()->rowCount(), 20);
        QCOMPARE(well->tableInterface()->columnCount(), 10);
        // A cell offers no action, so an assistive tool can read the well but has nothing to press
        // in it.
        QVERIFY(well->tableInterface()->cellAt(0, 0)->actionInterface()->actionNames().isEmpty());
    }

    // The tool reads what the picture shows, the piece over the blocks it overlaps.
    void theWellSaysBlocksAndThePiece_data()
    {
        QTest::addColumn<QStringList>("well");
        QTest::addColumn<int>("key");
        QTest::newRow("piece moved left") << QStringList{"20 ####.#####"} << int(Qt::Key_Left);
        QTest::newRow("piece turned")
            << QStringList{"19 #.........", "20 ##.......#"} << int(Qt::Key_Up);
        QTest::newRow("piece pushed down") << QStringList{} << int(Qt::Key_Down);
        QTest::newRow("piece moved right") << QStringList{"20 .........#"} << int(Qt::Key_Right);
    }

    // Each piece in each rotation, its box against the right wall and the floor, is read cell for
    // cell as it is drawn: the box's last row and column too.
    void theWellSaysEveryCellOfEachPiece_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("r");
        for (int p = 1; p <= 7; ++p)
            for (int r = 1; r <= 4; ++r)
                QTest::addRow("piece %d, rotation %d", p, r) << p << r;
    }

    void theWellSaysEveryCellOfEachPiece()
    {
        QFETCH(int, p);
        QFETCH(int, r);
        const QStringList well{"20 #........."};
        fillWell(field, well);
        // The box covers columns 7 to 10 and rows 17 to 20, so a cell in its last row or column
        // lies at the edge of the well, and a bound one too small in the cell lookup would lose
        // it.
        place(p, r, 7, 17);
        DrawField();
        QCOMPARE(readWell(), expectedWell(well, p, r, 7, 17));
        // The opposite corner, where the box's first row and column lie in row 1 and column 1 of
        // the well.
        place(p, r, 1, 1);
        DrawField();
        QCOMPARE(readWell(), expectedWell(well, p, r, 1, 1));
    }

    void theWellSaysBlocksAndThePiece()
    {
        QFETCH(QStringList, well);
        QFETCH(int, key);
        fillWell(field, well);
        place(1, 1, 4, 3);
        QTest::keyClick(Form1, Qt::Key(key));
        // Uses the piece's state after the key, so what is read has to follow the move and not the
        // place set above.
        QCOMPARE(readWell(), expectedWell(well, piece, rotation, posX, posY));
        // One side comes from the cell names and the other from pixel colours, so the two ways of
        // showing the well must agree.
        QCOMPARE(readWell(), shownWell());
    }
};

GAME_TEST_MAIN(BrenvikTest)
#include "tst_brenvik.moc"
