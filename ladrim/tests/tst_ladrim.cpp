// Ladrim's form loaded from its real description, played through real mouse events.

#include "ladrim/main_form.h"

#include "platform/controls/assistive_tools.h"
#include "platform/fonts.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QFontInfo>
#include <QMenu>
#include <QScopeGuard>
#include <memory>
#include <vector>

namespace {

// The tests drive the real form with clicks and keys, then compare the game's globals, the
// picture's pixels and the boxes seen with what the rules should give. Before each test, init sets
// up something to answer message boxes and loads a new form; cleanup takes both away and resets
// the globals, so no test sees another's turn. Coordinates are column first, then row, both from
// 0, as in board[i][j]; the table interface and the spoken names put the row first, and the names
// count from 1. X is code 2 and opens the game, O is code 1.
const QString kXWins = "Vyhral hrac c.X";
const QString kOWins = "Vyhral hrac c.O";

// One letter to put straight into board, at column i and row j. Nothing is drawn for it and the
// turn does not change.
struct Placed {
    int i, j;
    std::int32_t code;
};
using Position = std::vector<Placed>;

// n cells of one letter from (i, j), each the next along (di, dj).
Position line(char letter, int i, int j, int di, int dj, int n = 4)
{
    // The default of four leaves the fifth for the test's own click: line('O', 0, 4, 1, -1) gives
    // (0,4), (1,3), (2,2) and (3,1), and a click on (4,0) completes it. Bounds are not checked, so
    // the caller keeps the whole line within 0 to 9.
    Position p;
    for (int k = 0; k < n; ++k)
        p.push_back({i + k * di, j + k * dj, letter == 'O' ? 1 : 2});
    return p;
}

Position operator+(Position a, const Position& b)
{
    // The left side comes in by value, so the table of positions can add to oFive repeatedly
    // without changing it.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const QImage& picture()
{
    // This refers to the live picture, which later clicks draw on. A test that compares before and
    // after keeps its own QImage.
    return *Form1->Image1->Picture();
}

void click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Form1->Image1, button, {}, QPoint(x, y));
}

void clickCell(int i, int j)
{
    // The centre of the cell, 15 pixels from its left and top edges: cell (5, 5) is clicked at
    // (165, 165).
    click(30 * i + 15, 30 * j + 15);
}

// What an assistive tool reads of the cell of column i and row j, from 0.
QString cellName(int i, int j)
{
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
    // cellAt wants the row first, hence j before i.
    return board->tableInterface()->cellAt(j, i)->text(QAccessible::Name);
}

QImage cellOf(int i, int j)
{
    // Exactly the 30 by 30 square that mreza frames, so frame and letter are compared together.
    return picture().copy(30 * i, 30 * j, 30, 30);
}

// One framed cell as the board should show it, drawn afresh; letter null for an empty cell.
QImage expectedCell(const char* letter = nullptr, TColor color = clBlue)
{
    // The size and the offset (12, 11) repeat those in Image1MouseDown. The comparison is pixel
    // for pixel, so a change to the game's drawing has to be made here as well.
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas c(img, [] {});
    c.Rectangle(0, 0, 30, 30);
    if (letter) {
        // The game sets the size only when it places an X, and an O keeps it. This canvas is new
        // each time, so the size is set for both letters.
        c.Font.Size = 10;
        c.Font.Color = color;
        c.TextOut(12, 11, letter);
    }
    return img;
}

int takenCells()
{
    // This counts codes of either letter in the array and says nothing about what is drawn, so
    // tests of the picture compare cells separately.
    int n = 0;
    for (auto& column : board)
        for (std::int32_t cell : column)
            n += cell != 0;
    return n;
}

} // namespace

// Lets the winCheck table hold a Position in a column, since QTest passes its data through Qt's
// metatype system.
Q_DECLARE_METATYPE(Position)

class TestLadrim : public QObject {
    Q_OBJECT

    std::unique_ptr<BoxAnswerer> boxes;
    std::vector<QImage> behindBoxes; // the picture while each box was open
    std::unique_ptr<TallFace> tallFace;

    void load()
    {
        Application->CreateForm(Form1, "ladrim/main_form.form");
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void activate()
    {
        // Keys reach the focused control only in an active window, so the keyboard tests call this
        // before their first key.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // Through the window system, as a player's keys come.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        // Sent to the window rather than to Image1, so the focus decides which control receives
        // the key. The focus and menu tests rely on that.
        QTest::keyClick(Form1->windowHandle(), k, modifiers);
    }

    void unload()
    {
        // The globals outlive the form. The board and the last move are cleared by mreza when the
        // next form is created, but mreza leaves the turn alone, so without the reset of oToMove a
        // test that ended after an X would make the next one open with O.
        Application->destroyForms();
        Form1 = nullptr;
        canvas = nullptr;
        oToMove = false;
    }

private slots:
    void initTestCase()
    {
        // From here on Halt throws HaltCalled instead of ending the process, which lets
        // koniecEndsTheProgram catch it and the remaining tests run.
        haltByThrowing();
        tallFace = std::make_unique<TallFace>();
    }

    void cleanupTestCase() { tallFace.reset(); }

    void init()
    {
        behindBoxes.clear();
        // The answerer is in place before the form loads. Its callback reads the picture only when
        // a box opens, so it does not matter that Form1 is still null here.
        boxes = std::make_unique<BoxAnswerer>([this] { behindBoxes.push_back(picture()); });
        load();
    }

    void cleanup()
    {
        // The answerer goes first because its callback reads Form1's picture, and unload sets
        // Form1 to null. The font substitutes are installed again because
        // clickOutsideTheSquareOfAScaledForm replaces one of them.
        boxes.reset();
        unload();
        installFontSubstitutes();
    }

    void windowAsDescribed()
    {
        QCOMPARE(Form1->windowTitle(), QString("Form1"));
        // Assistive tools hear which game the window is; the title stays the form's caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1)->text(QAccessible::Name),
                 QString("Ladrim"));
        QCOMPARE(Form1->pos(), QPoint(192, 107));
        QCOMPARE(Form1->scale(), 1.0);
        QCOMPARE(QFontInfo(Form1->font()).family(), QString("Comic Neue"));

        QCOMPARE(Form1->Image1->geometry(), QRect(48, 40, 300, 300));
        QCOMPARE(picture().size(), QSize(300, 300));
        // Below a menu bar taller than its nominal 19 px, the whole board still shows.
        const QRect board(Form1->Image1->mapTo(Form1, QPoint(0, 0)), QSize(300, 300));
        // QRect::bottom() is the last row inside the rectangle, so one more is the first row below
        // the menu bar. The board is mapped to the form first so that both are measured from the
        // same origin.
        QVERIFY(board.top() >= Form1->MainMenu1->geometry().bottom() + 1);
        QVERIFY(Form1->rect().contains(board));

        QCOMPARE(Form1->Label1->geometry(), QRect(384, 16, 42, 12));
        QCOMPARE(Form1->Label1->text(), QString("Label1"));
        QCOMPARE(QFontInfo(Form1->Label1->font()).family(), QString("Linux Biolinum O"));

        QCOMPARE(Form1->MainMenu1->actions(), QList<QAction*>{Form1->hra1});
        QCOMPARE(Form1->hra1->text(), QString("hra"));
        QVERIFY(Form1->hra1->menu());
        QCOMPARE(Form1->hra1->menu()->actions(), (QList<QAction*>{Form1->start1, Form1->koniec1}));
        QCOMPARE(Form1->start1->text(), QString("start"));
        QCOMPARE(Form1->koniec1->text(), QString("koniec"));
        for (QAction* item : {Form1->hra1, Form1->start1, Form1->koniec1})
            QVERIFY(item->shortcut().isEmpty());
    }

    void emptyBoardOfFramedCells()
    {
        // A new form has an empty board and X to move; every one of its 100 cells shows a frame on
        // white and nothing else.
        QCOMPARE(takenCells(), 0);
        QCOMPARE(oToMove, false);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                QCOMPARE(cellOf(i, j), expectedCell());
    }

    void cellOfAClick_data()
    {
        // The points lie on both sides of cell borders, where the division by 30 changes its
        // result: 29 / 30 is 0 and 30 / 30 is 1, so pixel 30 already belongs to the second column.
        // Likewise (59, 89) is cell (1, 2) and (60, 90) is cell (2, 3).
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        // QTest takes the point (0, 0) for the widget's centre.
        QTest::newRow("x 0") << 0 << 12 << 0 << 0;
        QTest::newRow("y 0") << 12 << 0 << 0 << 0;
        QTest::newRow("x 29") << 29 << 5 << 0 << 0;
        QTest::newRow("x 30") << 30 << 5 << 1 << 0;
        QTest::newRow("y 29") << 5 << 29 << 0 << 0;
        QTest::newRow("y 30") << 5 << 30 << 0 << 1;
        QTest::newRow("frame corner 59,89") << 59 << 89 << 1 << 2;
        QTest::newRow("frame corner 60,90") << 60 << 90 << 2 << 3;
        QTest::newRow("x 269 y 270") << 269 << 270 << 8 << 9;
        QTest::newRow("last pixel") << 299 << 299 << 9 << 9;
    }

    void cellOfAClick()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, i);
        QFETCH(int, j);
        click(x, y);
        QCOMPARE(board[i][j], 2);
        QCOMPARE(takenCells(), 1);
        // All 100 cells are compared, so a letter that spilled over its frame or landed in a
        // neighbour would show.
        for (int ci = 0; ci < 10; ++ci)
            for (int cj = 0; cj < 10; ++cj)
                QCOMPARE(cellOf(ci, cj), ci == i && cj == j ? expectedCell("X") : expectedCell());
    }

    void lettersTakeTurnsWithAnyButton_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void lettersTakeTurnsWithAnyButton()
    {
        QFETCH(Qt::MouseButton, button);
        // 75 / 30 is 2 and 105 / 30 is 3, hence board[2][3]. The handler ignores which button was
        // pressed, so the same three presses must give X, O, X for each one.
        click(75, 105, button);
        QCOMPARE(board[2][3], 2);
        QCOMPARE(oToMove, true);
        click(225, 45, button);
        QCOMPARE(board[7][1], 1);
        QCOMPARE(oToMove, false);
        click(285, 285, button);
        QCOMPARE(board[9][9], 2);

        QCOMPARE(cellOf(2, 3), expectedCell("X", clBlue));
        QCOMPARE(cellOf(7, 1), expectedCell("O", clRed)); // at the size the first "X" set
        QCOMPARE(cellOf(9, 9), expectedCell("X", clBlue));
        QVERIFY(boxes->seen.empty());
    }

    void letterStandsOnAnOpaqueWhiteCell()
    {
        // Blacken the inside of cell (5, 5) so that the letter's background shows.
        canvas->Brush.Color = clBlack;
        // Cell (5, 5) starts at pixel 150, so this fills its inside and leaves its frame. The
        // brush goes back to white before the click, as the letter's background is expected to be
        // white.
        canvas->Rectangle(151, 151, 179, 179);
        canvas->Brush.Color = clWhite;
        clickCell(5, 5);

        const QImage& p = picture();
        const QColor black(Qt::black), white(Qt::white), blue(Qt::blue);
        // The letter's box starts at 150 + 12 = 162 across and 150 + 11 = 161 down. That corner
        // must be white while the pixels just left of it and above it are still black.
        QCOMPARE(p.pixelColor(162, 161), white);
        QCOMPARE(p.pixelColor(161, 161), black);
        QCOMPARE(p.pixelColor(162, 160), black);
        int width = 0, height = 0;
        // The box is measured by walking from its corner along the top edge, then down the left
        // edge, until the black begins again.
        while (p.pixelColor(162 + width, 161) != black)
            ++width;
        while (p.pixelColor(162, 161 + height) != black)
            ++height;
        QVERIFY2(height >= 13, "the character cell of a 10-point font");
        const QRect cell(162, 161, width, height);
        // White and blue together must account for every pixel of the box, so no black shows
        // through and no blended shade from smoothing is allowed.
        QCOMPARE(countPixels(p, white, cell) + countPixels(p, blue, cell), width * height);
        QVERIFY(countPixels(p, blue, cell) > 10);
        // The same count over the whole picture proves that no blue lies outside the box.
        QCOMPARE(countPixels(p, blue), countPixels(p, blue, cell));
    }

    void takenCellIsRefusedAndTheTurnKept_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("oToMoveAfter");
        QTest::newRow("an X, O to move") << 1 << true;
        QTest::newRow("an O, X to move") << 2 << false;
    }

    void takenCellIsRefusedAndTheTurnKept()
    {
        QFETCH(int, letters);
        QFETCH(bool, oToMoveAfter);
        // Letters go down the diagonal: one click leaves an X on (0, 0), two leave an O on (1, 1)
        // as the last cell taken.
        for (int k = 0; k < letters; ++k)
            clickCell(k, k);
        const QImage before = picture();
        const std::int32_t code = board[letters - 1][letters - 1];

        // Aimed near the cell's lower left corner and with the other button, so the refusal covers
        // the whole cell: for two letters the point is (31, 58), still cell (1, 1).
        click(30 * (letters - 1) + 1, 30 * (letters - 1) + 28, Qt::RightButton);
        QCOMPARE(picture(), before);
        QCOMPARE(board[letters - 1][letters - 1], code);
        QCOMPARE(takenCells(), letters);
        QCOMPARE(oToMove, oToMoveAfter);

        // A free cell shows whose turn it really is, by the letter that lands there.
        clickCell(9, 0);
        QCOMPARE(board[9][0], oToMoveAfter ? 1 : 2);
    }

    void startWipesTheBoardAndKeepsTheTurn_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("oOpens");
        QTest::newRow("before any letter") << 0 << false;
        QTest::newRow("after an X") << 3 << true;
        QTest::newRow("after an O") << 4 << false;
    }

    void startWipesTheBoardAndKeepsTheTurn()
    {
        QFETCH(int, letters);
        QFETCH(bool, oOpens);
        // The letters alternate along the rising diagonal from (0, 9), so no five can form and no
        // box opens. Three clicks give X, O, X and leave O to move; four leave X to move.
        for (int k = 0; k < letters; ++k)
            clickCell(k, 9 - k);

        Form1->start1->trigger();
        QCOMPARE(takenCells(), 0);
        QCOMPARE(oToMove, oOpens);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                QCOMPARE(cellOf(i, j), expectedCell());

        // For the rows with letters, this cell was taken before start, so a letter here proves
        // that it is free again. When O opens, it is drawn at the size that an X set before the
        // wipe.
        clickCell(0, 9);
        QCOMPARE(board[0][9], oOpens ? 1 : 2);
        QCOMPARE(cellOf(0, 9), oOpens ? expectedCell("O", clRed) : expectedCell("X", clBlue));
    }

    void winCheck_data()
    {
        // Each row holds the letters already on the board, whether O is to move, the cell clicked
        // and the box expected, with an empty text for none. The box depends on the letter in the
        // clicked cell after the press, even when the press is refused.
        QTest::addColumn<Position>("position");
        QTest::addColumn<bool>("oMoves");
        QTest::addColumn<QPoint>("clicked");
        QTest::addColumn<QString>("box");

        const Position oFive = line('O', 0, 0, 1, 0, 5);
        QTest::newRow("X down a column")
            << line('X', 3, 2, 0, 1) << false << QPoint(3, 6) << kXWins;
        QTest::newRow("O right along a row")
            << line('O', 1, 7, 1, 0) << true << QPoint(5, 7) << kOWins;
        QTest::newRow("X down and right")
            << line('X', 0, 0, 1, 1) << false << QPoint(4, 4) << kXWins;
        QTest::newRow("O up and right") << line('O', 0, 4, 1, -1) << true << QPoint(4, 0) << kOWins;
        QTest::newRow("X into the bottom right corner")
            << line('X', 5, 5, 1, 1) << false << QPoint(9, 9) << kXWins;
        QTest::newRow("X up and right from the bottom left corner")
            << line('X', 1, 8, 1, -1) << false << QPoint(0, 9) << kXWins;
        QTest::newRow("four is no five") << line('X', 3, 2, 0, 1, 3) << false << QPoint(3, 5) << "";
        // The X's fill rows 6 to 9 of column 3, so a fifth would be in row 10. In memory
        // board[4][0] comes right after board[3][9], so the X clicked there would complete a false
        // five if the search ran past the bottom.
        QTest::newRow("a column would leave the bottom")
            << line('X', 3, 6, 0, 1) << false << QPoint(4, 0) << "";
        // The same trap at the top: the line goes (0,3), (1,2), (2,1), (3,0), and its next cell
        // would be column 4, row -1. In memory that place is board[3][9], the cell clicked.
        QTest::newRow("a rising line would leave the top")
            << line('X', 0, 3, 1, -1) << false << QPoint(3, 9) << "";
        // The click fills the gap at column 3 and joins columns 0 to 5. Two fives overlap there,
        // columns 0 to 4 and 1 to 5, yet one box is expected.
        QTest::newRow("six in a row") << line('X', 0, 3, 1, 0, 3) + line('X', 4, 3, 1, 0, 2)
                                      << false << QPoint(3, 3) << kXWins;
        QTest::newRow("a five away from the clicked cell")
            << line('X', 7, 0, 0, 1, 5) << false << QPoint(0, 9) << kXWins;
        QTest::newRow("only the other player has a five") << oFive << false << QPoint(9, 9) << "";
        // With a five for each side already on the board, the letter just placed decides which is
        // announced. This row and the next differ only in whose turn it is.
        QTest::newRow("both have fives, X places")
            << oFive + line('X', 0, 9, 1, 0, 5) << false << QPoint(9, 5) << kXWins;
        QTest::newRow("both have fives, O places")
            << oFive + line('X', 0, 9, 1, 0, 5) << true << QPoint(9, 5) << kOWins;
        // A refused press still runs the check, with the code already in the cell. Here the cell
        // holds an X, so X is announced although O is to move.
        QTest::newRow("taken cell of the last mover, who has a five")
            << line('X', 2, 0, 0, 1, 5) << true << QPoint(2, 3) << kXWins;
        QTest::newRow("taken cell of the other player, who has a five")
            << oFive + line('X', 0, 5, 1, 0, 2) << true << QPoint(1, 0) << kOWins;
        // The clicked cell holds an X and X has only two letters, so O's standing five is not
        // announced.
        QTest::newRow("taken cell of the last mover, only the other has a five")
            << oFive + line('X', 0, 5, 1, 0, 2) << true << QPoint(1, 5) << "";
    }

    void winCheck()
    {
        QFETCH(Position, position);
        QFETCH(bool, oMoves);
        QFETCH(QPoint, clicked);
        QFETCH(QString, box);
        // The letters are written straight into the array, so setting up a five opens no box; only
        // the click below runs the check.
        for (const Placed& p : position)
            board[p.i][p.j] = p.code;
        oToMove = oMoves;

        clickCell(clicked.x(), clicked.y());
        if (box.isEmpty()) {
            QVERIFY(boxes->seen.empty());
            return;
        }
        // Exactly one box, however many fives the letter has.
        QCOMPARE(boxes->seen.size(), std::size_t(1));
        const BoxSeen& seen = boxes->seen.front();
        QCOMPARE(seen.caption, QString("Information"));
        QCOMPARE(seen.text, box);
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttons, QStringList{"OK"});
    }

    void aStandingFiveIsAnnouncedAgainUntilStart()
    {
        // X down column 0; O scattered where it makes no line.
        const QPoint os[] = {{5, 0}, {7, 1}, {5, 2}, {7, 3}};
        // X takes rows 0 to 3 of column 0, while the O's alternate between columns 5 and 7 and
        // never line up.
        for (int k = 0; k < 4; ++k) {
            clickCell(0, k);
            clickCell(os[k].x(), os[k].y());
        }
        QVERIFY(boxes->seen.empty());
        clickCell(0, 4);
        QCOMPARE(boxes->seen.size(), std::size_t(1));
        QCOMPARE(boxes->seen.back().text, kXWins);
        // The square at (0, 120) is cell (0, 4), where the fifth X went. It must already be drawn
        // while the box is open, so the handler has to draw before it calls kontrola.
        QCOMPARE(behindBoxes.back().copy(0, 120, 30, 30), expectedCell("X", clBlue));

        clickCell(9, 9); // O plays on
        QCOMPARE(board[9][9], 1);
        QCOMPARE(boxes->seen.size(), std::size_t(1));
        // This X is far from column 0, yet the box comes again: the search covers the whole board,
        // not just lines through the new letter.
        clickCell(9, 0);
        QCOMPARE(boxes->seen.size(), std::size_t(2));
        QCOMPARE(boxes->seen.back().text, kXWins);

        // After the wipe the old five is gone, and four alternating letters in row 5 must bring no
        // further box.
        Form1->start1->trigger();
        for (int k = 0; k < 4; ++k)
            clickCell(k, 5);
        QCOMPARE(boxes->seen.size(), std::size_t(2));
    }

    void koniecEndsTheProgram()
    {
        clickCell(4, 4);
        try {
            // The signal itself, not trigger(): the exception that stands in for the end of the
            // process would skip QAction's own clean-up around it, and leak.
            emit Form1->koniec1->triggered();
            QFAIL("koniec returned");
        } catch (const HaltCalled& halt) {
            // Halt's exception stands in for the end of the process and carries its exit code, 0
            // for a normal end.
            QCOMPARE(halt.exitCode, 0);
        }
        Form1 = nullptr;
    }

    void clickOutsideTheSquareOfAScaledForm_data()
    {
        QTest::addColumn<QPoint>("at");
        // The board is 10 cells of 30 pixels, so 300 is the first pixel outside it. The other
        // coordinate, 15, lies in the first row or column, so each limit is tested alone before
        // both together.
        QTest::newRow("right of the last column") << QPoint(300, 15);
        QTest::newRow("below the last row") << QPoint(15, 300);
        QTest::newRow("beyond both") << QPoint(330, 330);
        QTest::newRow("far corner") << QPoint(-1, -1); // stands for the image's last pixel
    }

    void clickOutsideTheSquareOfAScaledForm()
    {
        QFETCH(QPoint, at);
        QVERIFY2(tallFace->made(), "no copy of the substitute face to make taller");
        // The form that init loaded is at scale 1.0. It is dropped and loaded again once the
        // taller face has been substituted, so that the new form is scaled by it.
        unload();
        QFont::removeSubstitutions("Tempus Sans ITC");
        QFont::insertSubstitution("Tempus Sans ITC", "Comic Tall");
        load();
        QVERIFY(Form1->scale() > 1.0);
        const QSize size = Form1->Image1->size();
        // Without this the point (330, 330) might miss the image altogether, and the test would
        // pass without having pressed anything on it.
        QVERIFY(size.width() > 330 && size.height() > 330);
        QCOMPARE(picture().size(), size);
        if (at == QPoint(-1, -1))
            at = QPoint(size.width() - 1, size.height() - 1);

        const QImage before = picture();
        click(at.x(), at.y());
        QCOMPARE(takenCells(), 0);
        QCOMPARE(oToMove, false);
        QCOMPARE(picture(), before);
        QVERIFY(boxes->seen.empty());

        // The cells keep their 30 pixels on a scaled form, so (299, 299) is still the last pixel
        // of cell (9, 9). It also proves that the image takes presses at all.
        click(299, 299);
        QCOMPARE(board[9][9], 2);
        QCOMPARE(cellOf(9, 9), expectedCell("X", clBlue));
    }

    void theBoardIsATableOfNamedCells()
    {
        // This local hides the global array of the same name, so the test checks the cells through
        // their spoken names.
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QString("board"));
        QCOMPARE(board->tableInterface()->rowCount(), 10);
        QCOMPARE(board->tableInterface()->columnCount(), 10);
        clickCell(3, 1); // X in column 4, row 2
        clickCell(0, 9); // O in column 1, row 10
        clickCell(3, 1); // taken: nothing
        QCOMPARE(cellName(3, 1), QString("row 2, column 4, X"));
        QCOMPARE(cellName(0, 9), QString("row 10, column 1, O"));
        QCOMPARE(cellName(1, 3), QString("row 4, column 2, empty"));
        Form1->start1->trigger();
        QCOMPARE(cellName(3, 1), QString("row 2, column 4, empty"));
    }

    // As a press at the cell's centre, once the tool's call has returned.
    void pressingACellPlacesTheLetterToMove()
    {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Form1->Image1);
        // Row 7, column 2, which the array holds as board[2][7].
        QAccessibleActionInterface* press =
            table->tableInterface()->cellAt(7, 2)->actionInterface();
        QCOMPARE(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        press->doAction(QAccessibleActionInterface::pressAction());
        // The press has not happened yet when doAction returns, so the cell is still empty here
        // and the next line waits for the letter.
        QCOMPARE(board[2][7], 0);
        QTRY_COMPARE(board[2][7], 2);
        QVERIFY(oToMove);
        QCOMPARE(cellName(2, 7), QString("row 8, column 3, X"));
        press->doAction(QAccessibleActionInterface::pressAction()); // taken: refused, as a click is
        // A refused press changes nothing that could be waited for, so the pending events are run
        // to give it the chance to arrive.
        drainEvents();
        QCOMPARE(board[2][7], 2);
        QVERIFY(oToMove);
    }

    // The board is the one control that takes the focus, and has it from the start; the cursor
    // shows with the first key.
    void theBoardHasTheFocusAndKeysPlaceLetters()
    {
        activate();
        QCOMPARE(QApplication::focusWidget(), Form1->Image1);
        QVERIFY(!Form1->Image1->cursorShown());
        // The cursor starts on the first cell, so Space places there without any arrow key. The X
        // then goes to (0, 0), and Right and Down lead to (1, 1) for the O.
        key(Qt::Key_Space);
        QVERIFY(Form1->Image1->cursorShown());
        QCOMPARE(board[0][0], 2);
        QCOMPARE(cellOf(0, 0), expectedCell("X", clBlue));
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(board[1][1], 1);
        QCOMPARE(cellOf(1, 1), expectedCell("O", clRed));
    }

    // A taken cell pressed from the keyboard is refused as a click on it is: nothing drawn, the
    // turn kept.
    void aTakenCellIsRefusedFromTheKeyboard()
    {
        activate();
        // End goes to the last column of the same row, which is cell (9, 0).
        key(Qt::Key_End);
        key(Qt::Key_Space);
        QCOMPARE(board[9][0], 2);
        const QImage before = picture();
        key(Qt::Key_Space);
        QCOMPARE(picture(), before);
        QCOMPARE(takenCells(), 1);
        QVERIFY(oToMove);
        key(Qt::Key_Left);
        key(Qt::Key_Space);
        QCOMPARE(board[8][0], 1);
    }

    // Each press is told in the game's words: placed with whose turn it is now, or refused as
    // taken with the turn kept. L names the last letter placed, never a refused press, until
    // start; R and C name the letters with their places, and change nothing.
    void aPressAndTheGlancesAreToldInTheGamesWords()
    {
        activate();
        // Collects the name and description of each cell that takes the focus, joined by " / ",
        // which is how an assistive tool would learn the outcome of a press.
        QStringList focused;
        standInForAnAssistiveTool([&focused](QAccessibleEvent* e) {
            if (QAccessibleInterface* at = e->accessibleInterface();
                at && e->type() == QAccessible::Focus && at->role() == QAccessible::Cell)
                focused << at->text(QAccessible::Name) + " / " + at->text(QAccessible::Description);
        });
        // The listener holds a reference to focused. The guard is declared after the list, so it
        // is destroyed first and the listener is gone before the list is.
        const auto stopListening = qScopeGuard([] { standInForAnAssistiveTool({}); });
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        QTRY_COMPARE(focused.last(), QString("row 1, column 2, X / O to move"));
        key(Qt::Key_Return);
        QTRY_COMPARE(focused.last(), QString("row 1, column 2, X / taken, O to move"));
        key(Qt::Key_Down);
        key(Qt::Key_Space);
        QTRY_COMPARE(focused.last(), QString("row 2, column 2, O / X to move"));
        key(Qt::Key_Up);
        {
            SaidAloud heard;
            const QImage before = picture().copy();
            // The cursor is back on the X at row 1, column 2. L still names the O below it,
            // because it reads lastRow and lastCol rather than the cursor; R, C and D read the
            // lines through the cursor's cell.
            for (Qt::Key k : {Qt::Key_L, Qt::Key_R, Qt::Key_C, Qt::Key_D})
                key(k);
            QCOMPARE(
                heard.words,
                (QStringList{"last move O at row 2, column 2", "row 1: X 2", "column 2: X 1, O 2",
                             "down right: X at row 1 column 2. down left: X at row 1 column 2"}));
            QCOMPARE(picture(), before);
            QCOMPARE(takenCells(), 2);
            QVERIFY(!oToMove);
        }
        key(Qt::Key_F10);
        key(Qt::Key_Down);
        key(Qt::Key_Return); // start
        QCOMPARE(QApplication::focusWidget(), Form1->Image1);
        SaidAloud heard;
        // The wipe sets lastRow and lastCol to 0, which is read as no move. A new listener is used
        // so that only this answer is in the list.
        key(Qt::Key_L);
        QCOMPARE(heard.words, QStringList{"no move yet"});
    }

    // The window opens saying how the board is played, with the board, its first focus, in a
    // few seconds, after its own name, once. After a box, or the menu, the board says no more
    // than its name, and the window nothing beyond its own.
    void theOpeningIsSaidWithTheBoardOnceAndNotAfterABoxOrTheMenu_data()
    {
        QTest::addColumn<bool>("box");
        QTest::newRow("after a box") << true;
        QTest::newRow("after the menu") << false;
    }

    void theOpeningIsSaidWithTheBoardOnceAndNotAfterABoxOrTheMenu()
    {
        QFETCH(bool, box);
        activate();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Form1->Image1);
        const QString opening = "Five in a row wins. From row 1, column 1: arrows move, Space "
                                "places, R, C, D and L read lines, F10 menu.";
        QCOMPARE(QApplication::focusWidget(), Form1->Image1);
        QCOMPARE(table->text(QAccessible::Description), opening);
        QCOMPARE(window->text(QAccessible::Description), QString());
        // This keeps the text short enough to be heard in a few seconds; at present it has 23
        // words.
        QVERIFY(opening.split(' ').size() <= 25);
        key(Qt::Key_Right); // the board keeps the focus
        QCOMPARE(table->text(QAccessible::Description), opening);
        if (box) {
            // With X's five standing in row 0, any X placed brings the box. Left and Down take the
            // cursor to (0, 1), a free cell outside that five, and Space places the X there.
            for (const Placed& p : line('X', 0, 0, 1, 0, 5) + line('O', 0, 5, 1, 0))
                board[p.i][p.j] = p.code;
            oToMove = false;
            key(Qt::Key_Left);
            key(Qt::Key_Down);
            key(Qt::Key_Space); // the box comes and goes with the answer
            QCOMPARE(boxes->seen.size(), std::size_t(1));
            activate(); // as the window system gives it back
        } else {
            key(Qt::Key_F10);
            key(Qt::Key_Escape);
        }
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Image1);
        QCOMPARE(table->text(QAccessible::Description), QString());
        QCOMPARE(window->text(QAccessible::Description), QString());
    }

    // F10 or Alt reaches the menu bar with "hra" highlighted, Down opens it; a command chosen,
    // Esc on the bar or the same key again gives the focus back to the board.
    void theMenuFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("byAlt");
        QTest::addColumn<QString>("close");
        // Two ways in and three ways out give six rows.
        for (bool byAlt : {false, true}) {
            const char* by = byAlt ? "Alt" : "F10";
            QTest::addRow("%s, start", by) << byAlt << "start";
            QTest::addRow("%s, Esc twice", by) << byAlt << "escape";
            QTest::addRow("%s, again", by) << byAlt << "again";
        }
    }
    void theMenuFromTheKeyboard()
    {
        QFETCH(bool, byAlt);
        QFETCH(QString, close);
        activate();
        // One X on the board tells the endings apart: start must wipe it, the other two must keep
        // it.
        key(Qt::Key_Space);
        const auto open = [&] {
            if (byAlt)
                key(Qt::Key_Alt, Qt::AltModifier);
            else
                key(Qt::Key_F10);
        };
        // Highlighted in whatever style, though Qt's own shows only an open menu so.
        const auto highlighted = [] {
            const QImage bar = Form1->MainMenu1->grab().toImage();
            // More than 20 pixels of the palette's highlight colour within the item count as
            // highlighted. The check before the bar is opened proves that the colour is not there
            // anyway.
            return countPixels(bar, Form1->MainMenu1->palette().color(QPalette::Highlight),
                               Form1->MainMenu1->actionGeometry(Form1->hra1)) > 20;
        };
        QVERIFY(!highlighted());
        open();
        QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
        QCOMPARE(Form1->MainMenu1->activeAction(), Form1->hra1);
        QVERIFY(highlighted());
        // The first key only moves to the bar; the menu itself stays closed until Down.
        QVERIFY(!QApplication::activePopupWidget());
        if (close == "again") {
            open();
        } else {
            key(Qt::Key_Down);
            QCOMPARE(QApplication::activePopupWidget(), Form1->hra1->menu());
            QCOMPARE(Form1->hra1->menu()->activeAction(), Form1->start1);
            if (close == "start") {
                key(Qt::Key_Return);
            } else {
                // The first Esc closes the menu and leaves the focus on the bar, the second gives
                // it back to the board.
                key(Qt::Key_Escape);
                QVERIFY(!QApplication::activePopupWidget());
                QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
                key(Qt::Key_Escape);
            }
        }
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), Form1->Image1);
        QCOMPARE(Form1->MainMenu1->activeAction(), nullptr);
        QCOMPARE(takenCells(), close == "start" ? 0 : 1);
        QVERIFY(Form1->Image1->cursorShown());
    }
};

// The class is defined in this source file, so the code that moc makes for its Q_OBJECT is
// included below, after the class.
GAME_TEST_MAIN(TestLadrim)
#include "tst_ladrim.moc"
