// Vornel's window, moves and win scan, on the real form from its real description.

#include "platform/controls/assistive_tools.h"
#include "platform/tests/testkit.h"
#include "vornel/main_form.h"
#include "vornel/tests/board_rows.h"

#include <QAccessible>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace {

struct RC {
    int row, col;
};

// Takes row and column from 1 to 10, as the game's own loops do, and returns the live entry of the
// board, so a later press shows through the same reference. Cell (4, 7) is cells[3][6].
Cell& cell(int row, int col)
{
    return cells[row - 1][col - 1];
}

// This is the form's own image, not a snapshot: a test that compares before and after takes a
// copy() first.
const QImage& picture()
{
    return *Form1->Image1->Picture();
}

// The point is in the picture's own pixels, 0 to 299 each way, so it can be compared directly with
// the cell centres.
void press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Form1->Image1, button, {}, QPoint(x, y));
}

// Counts flags, not cells or presses: a cell with both marks adds 2, and a second circle on a
// circle adds nothing.
int marks()
{
    int n = 0;
    for (auto& row : cells)
        for (Cell& c : row)
            n += c.hasCircle + c.hasCross;
    return n;
}

// What an assistive tool reads of a cell.
QString cellName(int row, int col)
{
    // The accessible table counts rows and columns from 0 and the game from 1, hence the
    // subtraction. The text is asked for anew on each call, so it reflects the board as it stands
    // at that moment.
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
    return board->tableInterface()->cellAt(row - 1, col - 1)->text(QAccessible::Name);
}

} // namespace

// Each test works on the global Form1 and the game's global board and move number. Qt Test calls
// init and cleanup around every test function and every data row, so each row starts with a new
// form and no marks. A slot ending in _data supplies the rows that the test of the same name
// fetches.
class VornelTest : public QObject {
    Q_OBJECT

private slots:
    // FormCreate puts the globals back to their start: move 1, no last press, no marks. The wait
    // for an active window matters because focus and key presses are only dependable once the
    // window has become active.
    void init()
    {
        Application->CreateForm(Form1, "vornel/main_form.form");
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // Through the window system, as a player's keys come.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        // The key goes to the window and not to a chosen widget, so the toolkit itself delivers it
        // to whichever control has the focus. The tests of the Tab chain and of the board's keys
        // depend on that.
        QTest::keyClick(Form1->windowHandle(), k, modifiers);
    }

    // Runs after a failed test too. Both pointers would otherwise still hold addresses from the
    // destroyed form. The board and the move number are left alone, since FormCreate resets them
    // for the next test.
    void cleanup()
    {
        Application->destroyForms();
        Form1 = nullptr;
        canvas = nullptr;
    }

    void windowHoldsItsControlsAtTheirPlaces()
    {
        QCOMPARE(Form1->windowTitle(), QString("Form1"));
        // Assistive tools hear which game the window is; the title stays the form's caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1)->text(QAccessible::Name),
                 QString("Vornel"));
        QCOMPARE(Form1->pos(), QPoint(192, 107));
        QCOMPARE(Form1->client()->size(), QSize(544 - 8, 375 - 8 - 19));
        QCOMPARE(Form1->Image1->geometry(), QRect(16, 16, 300, 300));
        QCOMPARE(Form1->Button1->geometry(), QRect(400, 80, 75, 25));
        QCOMPARE(Form1->Edit1->geometry(), QRect(384, 48, 121, 21));
        QCOMPARE(Form1->RadioGroup1->geometry(), QRect(336, 128, 185, 105));
        QCOMPARE(Form1->RadioButton1->geometry(), QRect(360, 160, 113, 17));
        QCOMPARE(Form1->RadioButton2->geometry(), QRect(360, 192, 113, 17));
        // The radio buttons lie inside the group's rectangle, which covers 336 to 520 across and
        // 128 to 232 down, yet they are children of the client area. Their places above are
        // therefore counted from the client's corner, not from the group's.
        QCOMPARE(Form1->RadioButton1->parentWidget(), Form1->client());
        QCOMPARE(Form1->Button1->text(), QString("Button1"));
        QCOMPARE(Form1->RadioGroup1->title(), QString("Na tahu je"));
        QCOMPARE(Form1->RadioButton1->text(), QString("kruzok"));
        QCOMPARE(Form1->RadioButton2->text(), QString("krizik"));
        QCOMPARE(Form1->RadioButton1->palette().color(QPalette::WindowText), kRed);
        QCOMPARE(Form1->RadioButton2->palette().color(QPalette::WindowText), kBlue);
        QVERIFY(Form1->RadioButton1->font().bold());
        // Later tests build on this first focus: they count Tab presses from Button1 and expect it
        // to take Return and Space.
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    void startsWithCirclesToMoveAndAnEmptyBoard()
    {
        QCOMPARE(moveNumber, 1);
        QVERIFY(Form1->RadioButton1->Checked());
        QVERIFY(!Form1->RadioButton2->Checked());
        // The box stays empty until Button1 is pressed; creating the form does not fill it with
        // the move number.
        QCOMPARE(Form1->Edit1->Text(), std::string());
        QCOMPARE(marks(), 0);
        QCOMPARE(cell(1, 1).centerX, 15);
        QCOMPARE(cell(1, 1).centerY, 15);
        // The column gives x and the row gives y: 30 * (7 - 1) + 15 = 195 and 30 * (4 - 1) + 15 =
        // 105. An off-diagonal cell is used because a swap of the two would go unnoticed in (1, 1)
        // or (10, 10).
        QCOMPARE(cell(4, 7).centerX, 195);
        QCOMPARE(cell(4, 7).centerY, 105);
        QCOMPARE(cell(10, 10).centerX, 285);
    }

    void gridHasNineLinesEachWayAndNoFrame()
    {
        const QImage& p = picture();
        QCOMPARE(p.size(), QSize(300, 300));
        for (int i = 1; i <= 9; ++i) {
            QCOMPARE(countPixels(p, kBlack, QRect(30 * i, 0, 1, 300)), 300);
            QCOMPARE(countPixels(p, kBlack, QRect(0, 30 * i, 300, 1)), 300);
        }
        // Nine lines of 300 pixels in two directions make 5400, less the 81 crossings that would
        // be counted twice: 5319. An exact total also proves that there is no black anywhere else
        // in the picture.
        QCOMPARE(countPixels(p, kBlack), 9 * 300 * 2 - 81);
        // The edges hold only the ends of the crossing lines.
        QCOMPARE(countPixels(p, kBlack, QRect(0, 0, 1, 300)), 9);
        QCOMPARE(countPixels(p, kBlack, QRect(299, 0, 1, 300)), 9);
        QCOMPARE(countPixels(p, kBlack, QRect(0, 0, 300, 1)), 9);
        QCOMPARE(countPixels(p, kBlack, QRect(0, 299, 300, 1)), 9);
    }

    // A cell takes the points less than 15 pixels from its centre, so at most 14 away. Column 1,
    // with its centre at 15, takes x from 1 to 29; 0 and 30 belong to no cell. The last column,
    // centred at 285, would end before 300, so it includes the picture's last pixel, 299. The rows
    // below try both sides of these limits in each direction.
    void pressFallsIntoTheCellWithinFourteenPixels_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("row"); // 0: no cell
        QTest::addColumn<int>("col");
        QTest::newRow("first pixel column") << QPoint(0, 15) << 0 << 0;
        QTest::newRow("first pixel row") << QPoint(15, 0) << 0 << 0;
        QTest::newRow("vertical line") << QPoint(30, 15) << 0 << 0;
        QTest::newRow("horizontal line") << QPoint(100, 270) << 0 << 0;
        QTest::newRow("crossing of lines") << QPoint(60, 60) << 0 << 0;
        QTest::newRow("next to the first column") << QPoint(1, 15) << 1 << 1;
        QTest::newRow("corner of cell (1, 1)") << QPoint(29, 29) << 1 << 1;
        QTest::newRow("just past a line") << QPoint(31, 31) << 2 << 2;
        // For x, 269 lies between 240 and 270, which is column 9; for y, 59 lies between 30 and
        // 60, which is row 2. Different numbers for row and column expose a swap.
        QTest::newRow("before a line") << QPoint(269, 59) << 2 << 9;
        QTest::newRow("last pixel column") << QPoint(299, 15) << 1 << 10;
        QTest::newRow("last pixel row") << QPoint(15, 299) << 10 << 1;
        QTest::newRow("last corner") << QPoint(299, 299) << 10 << 10;
    }

    void pressFallsIntoTheCellWithinFourteenPixels()
    {
        QFETCH(QPoint, at);
        QFETCH(int, row);
        QFETCH(int, col);
        press(at.x(), at.y());
        // A press on a line must not use up the turn: the move number, the board and the indicator
        // all stay as they were.
        if (row == 0) {
            QCOMPARE(moveNumber, 1);
            QCOMPARE(marks(), 0);
            QVERIFY(Form1->RadioButton1->Checked());
        } else {
            QCOMPARE(moveNumber, 2);
            QCOMPARE(marks(), 1);
            QCOMPARE(cell(row, col).hasCircle, 1);
            QVERIFY(Form1->RadioButton2->Checked());
        }
    }

    void circleThenCrossAtThePressPoint()
    {
        // The mark is drawn round the point pressed, not round the cell's centre at (15, 15). With
        // a radius of 7 the ring's box runs from (13, 15) to (27, 29).
        press(20, 22); // off centre in cell (1, 1)
        // A red ring in the 14 x 14 box around the press point, white inside.
        QVERIFY(countPixels(picture(), kRed, QRect(13, 15, 14, 14)) > 20);
        // The count above is only a floor; this equality is the strict part, that no red lies
        // outside the box.
        QCOMPARE(countPixels(picture(), kRed), countPixels(picture(), kRed, QRect(13, 15, 14, 14)));
        QCOMPARE(pixel(picture(), 20, 22), kWhite);
        // The top of the ring: 22 - 7 = 15, straight above the point pressed.
        QCOMPARE(pixel(picture(), 20, 15), kRed);
        QCOMPARE(moveNumber, 2);
        QVERIFY(Form1->RadioButton2->Checked());
        QVERIFY(!Form1->RadioButton1->Checked());

        // The second move is even, so it draws a cross. Its strokes reach 5 pixels each way, from
        // 130 to 140 across and 160 to 170 down. The pixels checked are the middle, where both
        // strokes meet, and one near each upper end, so a missing stroke would be noticed.
        press(135, 165); // cell (6, 5)
        QCOMPARE(cell(6, 5).hasCross, 1);
        QCOMPARE(pixel(picture(), 135, 165), kBlue);
        QCOMPARE(pixel(picture(), 131, 161), kBlue);
        QCOMPARE(pixel(picture(), 139, 161), kBlue);
        QVERIFY(countPixels(picture(), kBlue) > 20);
        // The box of 14 pixels begins 7 before the press point, which leaves room for the 2-pixel
        // pen around the strokes.
        QCOMPARE(countPixels(picture(), kBlue),
                 countPixels(picture(), kBlue, QRect(128, 158, 14, 14)));
        QCOMPARE(moveNumber, 3);
        QVERIFY(Form1->RadioButton1->Checked());
    }

    void everyButtonPlacesAMark_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void everyButtonPlacesAMark()
    {
        QFETCH(int, button);
        // The handler ignores which button was pressed. The kind of mark comes from the move
        // number alone, so the first press gives a circle with any of them.
        press(45, 45, Qt::MouseButton(button));
        QCOMPARE(cell(2, 2).hasCircle, 1);
        QCOMPARE(moveNumber, 2);
    }

    void aPressNearTheCornerSetsOnlyThatCell()
    {
        // The press belongs to cell (1, 1), but its ring runs from 22 to 36 and so crosses the
        // line at 30. What the game counts is the flag of the pressed cell; paint that spills into
        // a neighbour has no effect on the scan.
        press(29, 29);
        QCOMPARE(marks(), 1);
        QCOMPARE(cell(1, 1).hasCircle, 1);
        QVERIFY(countPixels(picture(), kRed, QRect(30, 30, 10, 10)) > 0); // reaches into (2, 2)
    }

    void aMarkedCellIsMarkedAgainForTheMover()
    {
        press(45, 45); // circle
        press(45, 45); // cross on top: the cell counts for both
        // Both flags stand together, as a cross does not clear the circle under it. The move
        // number is now 3, so the next press is a circle again.
        QCOMPARE(cell(2, 2).hasCircle, 1);
        QCOMPARE(cell(2, 2).hasCross, 1);
        QCOMPARE(pixel(picture(), 45, 45), kBlue); // the cross shows over the circle
        // The ellipse is filled with the white brush, so it paints over the middle of the cross.
        // The picture and the flags part here: the cross is hidden at that pixel but still counts.
        press(46, 46); // circle over the cross hides it under its white inside
        QCOMPARE(pixel(picture(), 45, 45), kWhite);
        QCOMPARE(moveNumber, 4);
        press(44, 44); // cross again: flags stay, the move is used up
        // Four presses on one cell leave two flags, yet the move number has gone from 1 to 5.
        // Pressing a marked cell costs a turn.
        QCOMPARE(marks(), 2);
        QCOMPARE(moveNumber, 5);
    }

    void aDoubleClickPlacesTwoMarks()
    {
        QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(105, 105));
        // The double-click event has to count as a press of its own. The click places the circle
        // and the double click the cross, taking the move number from 1 to 3; if it were dropped,
        // every second press of a fast player would be lost.
        QTest::mouseDClick(Form1->Image1, Qt::LeftButton, {}, QPoint(105, 105));
        QCOMPARE(cell(4, 4).hasCircle, 1);
        QCOMPARE(cell(4, 4).hasCross, 1);
        QCOMPARE(moveNumber, 3);
    }

    void marksAtTheEdgeAreCut()
    {
        // A circle at (1, 1) reaches out to -6 and a cross at (299, 299) to 304. The parts outside
        // are cut off, the picture keeps its size, and both cells are marked as usual.
        press(1, 1);
        press(299, 299);
        QCOMPARE(marks(), 2);
        QCOMPARE(picture().size(), QSize(300, 300));
        QVERIFY(countPixels(picture(), kRed, QRect(0, 0, 8, 8)) > 0);
        QVERIFY(countPixels(picture(), kBlue, QRect(292, 292, 8, 8)) > 0);
    }

    void buttonCopiesTheMoveNumber()
    {
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Edit1->Text(), std::string("1"));
        // A second click changes nothing: the button copies the number and does not advance it.
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Edit1->Text(), std::string("1"));
        QCOMPARE(moveNumber, 1);
        press(45, 45);
        // The key goes to whatever has the focus. It works only because a press on the board
        // leaves the focus on Button1; were the board to take it, Return would place a mark there
        // instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Form1->Edit1->Text(), std::string("2"));
        press(75, 75);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(Form1->Edit1->Text(), std::string("3"));
    }

    void theIndicatorIsOnlyADisplay()
    {
        // The click makes the indicator disagree with the game: it shows krizik while the move
        // number is still 1.
        QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(Form1->RadioButton2->Checked());
        QVERIFY(!Form1->RadioButton1->Checked());
        press(45, 45);
        QCOMPARE(cell(2, 2).hasCircle, 1); // still a circle
        // Whose turn it is comes from the move number, so a circle is placed. After it the game
        // selects RadioButton2, which the click had already chosen, and the two agree again.
        QVERIFY(Form1->RadioButton2->Checked());
    }

    // Each row gives a board, the message expected and the two ends of the stroke. An empty
    // message means that there is no five, and then the points are not used. Most strokes run 11
    // pixels past the centres of the outer cells: for columns 1 to 5, 15 - 11 = 4 and 135 + 11 =
    // 146.
    void scanStrikesTheFirstFiveAndAnnouncesIt_data()
    {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        const QString cross = "yess,vyhral krizik!", circle = "yess,vyhral kruzok!";
        QTest::newRow("crosses right in row 1")
            << QStringList{"xxxxx"} << cross << QPoint(4, 15) << QPoint(146, 15);
        QTest::newRow("crosses down column 1")
            << QStringList{"x", "x", "x", "x", "x"} << cross << QPoint(15, 4) << QPoint(15, 146);
        // Here the stroke runs 12 pixels past the centres, 15 - 12 = 3 and 135 + 12 = 147. The
        // circles' other directions use 11, so the lengths must not be merged into one.
        QTest::newRow("circles down column 1, one pixel further")
            << QStringList{"o", "o", "o", "o", "o"} << circle << QPoint(15, 3) << QPoint(15, 147);
        QTest::newRow("circles right")
            << QStringList{"", "", ".ooooo"} << circle << QPoint(34, 75) << QPoint(176, 75);
        QTest::newRow("falling diagonal") << QStringList{"x", ".x", "..x", "...x", "....x"} << cross
                                          << QPoint(4, 4) << QPoint(146, 146);
        // The stroke goes up from the lower left cell to the upper right one, so its first point
        // has the larger y.
        QTest::newRow("rising diagonal") << QStringList{"....x", "...x", "..x", ".x", "x"} << cross
                                         << QPoint(4, 146) << QPoint(146, 4);
        QTest::newRow("rising diagonal in the far corner")
            << QStringList{"",           "",          "",         "",        "",
                           ".........o", "........o", ".......o", "......o", ".....o"}
            << circle << QPoint(154, 296) << QPoint(296, 154);
        QTest::newRow("circles falling diagonal")
            << QStringList{"",       "",        "",         "",          "",
                           ".....o", "......o", ".......o", "........o", ".........o"}
            << circle << QPoint(154, 154) << QPoint(296, 296);
        QTest::newRow("row 10, columns 6 to 10")
            << QStringList{"", "", "", "", "", "", "", "", "", ".....xxxxx"} << cross
            << QPoint(154, 285) << QPoint(296, 285);
        QTest::newRow("column 10 down to the bottom")
            << QStringList{"",           "",           "",           "",           "",
                           ".........x", ".........x", ".........x", ".........x", ".........x"}
            << cross << QPoint(285, 154) << QPoint(285, 296);
        // Columns 1 to 5 and 2 to 6 both make a five. The one that begins further left is taken,
        // and the sixth circle stays outside the stroke.
        QTest::newRow("six in a row: the leftmost five")
            << QStringList{"", "oooooo"} << circle << QPoint(4, 45) << QPoint(146, 45);
        // A row and a column of crosses both start in cell (4, 3). The row wins, so the stroke is
        // level at y 105 and runs from 75 - 11 = 64 to 195 + 11 = 206.
        QTest::newRow("row before column at one anchor")
            << QStringList{"", "", "", "..xxxxx", "..x", "..x", "..x", "..x"} << cross
            << QPoint(64, 105) << QPoint(206, 105);
        // Position comes before kind: the circles in row 6 win over the crosses in row 7, although
        // crosses come first when both fives start in the same cell.
        QTest::newRow("earlier anchor before crosses")
            << QStringList{"", "", "", "", "", "ooooo", "xxxxx"} << circle << QPoint(4, 165)
            << QPoint(146, 165);
        // With both marks in all five cells, both players have the same five, and it is announced
        // for the crosses.
        QTest::newRow("crosses before circles at one anchor")
            << QStringList{"*****"} << cross << QPoint(4, 15) << QPoint(146, 15);
        QTest::newRow("a cell with both counts for circles")
            << QStringList{"oo*oo"} << circle << QPoint(4, 15) << QPoint(146, 15);
        QTest::newRow("a cell with both counts for crosses")
            << QStringList{"", "", "..x", "..*", "..x", "..x", "..x"} << cross << QPoint(75, 64)
            << QPoint(75, 206);
        // Columns 8 to 10 of row 1 and columns 1 and 2 of row 2 are five neighbours in memory,
        // since the board is stored row after row. The scan must stop at the row's end and not
        // take them for a line.
        QTest::newRow("no line over the end of a row")
            << QStringList{".......xxx", "xx"} << QString() << QPoint() << QPoint();
        // Four crosses rise from (4, 1) to (1, 4). A fifth would be in row 0, outside the board,
        // so the scan must neither count it nor read it.
        QTest::newRow("no line off the top")
            << QStringList{"...x", "..x", ".x", "x"} << QString() << QPoint() << QPoint();
        // The crosses have a gap after the fourth, and the circles in column 1 are broken in row
        // 5. A count that went on across a gap would find a false five.
        QTest::newRow("four are not five") << QStringList{"xxxx.xxxx", "o", "o", "o", "", "o"}
                                           << QString() << QPoint() << QPoint();
        QStringList full; // every cell marked, runs of two at most
        // One step right adds 1 to the sum, so marks come in pairs; one step down adds 2, so they
        // alternate. A diagonal step changes the sum by 3 or by -1, which gives pairs again. Row 1
        // comes out as oxxooxxoox.
        for (int r = 1; r <= 10; ++r) {
            QString row;
            for (int c = 1; c <= 10; ++c)
                row += (c + 2 * r) % 4 < 2 ? 'x' : 'o';
            full << row;
        }
        QTest::newRow("full board without a five") << full << QString() << QPoint() << QPoint();
    }

    void scanStrikesTheFirstFiveAndAnnouncesIt()
    {
        QFETCH(QStringList, board);
        QFETCH(QString, message);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        // Makes the halt arrive as a HaltCalled exception that carries the exit code. Without it
        // the first five found would end the test program.
        haltByThrowing();
        setBoard(board);
        canvas->Pen.Width = 2; // as the mark before the scan leaves it
        const QImage before = picture().copy();
        QImage whileOpen;
        // A QPointer turns null when its widget is destroyed, so it can tell afterwards whether
        // the form is gone. A plain pointer would just keep the old address.
        QPointer<QWidget> alive(Form1);
        // The picture has to be copied while the box is open: the stroke is already drawn then,
        // and once the box is answered the halt destroys the form with its picture.
        BoxAnswerer answer([&] { whileOpen = picture().copy(); });
        // No halt leaves -1 in place, which keeps the case of no five apart from a normal exit
        // with 0.
        int exitCode = -1;
        try {
            vyhra();
        } catch (const HaltCalled& h) {
            exitCode = h.exitCode;
        }
        // Without a five the scan returns to its caller, shows no box and leaves every pixel as it
        // was.
        if (message.isEmpty()) {
            QCOMPARE(exitCode, -1);
            QVERIFY(answer.seen.empty());
            QCOMPARE(picture(), before);
            return;
        }
        QCOMPARE(exitCode, 0);
        QCOMPARE(answer.seen.size(), std::size_t(1));
        QCOMPARE(answer.seen[0].text, message);
        QCOMPARE(answer.seen[0].caption, QString::fromStdString(Application->Title()));
        QCOMPARE(answer.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(answer.seen[0].buttons, QStringList{"OK"});
        // The expected picture is the old one with a single black stroke, drawn by the same kind
        // of canvas with the same pen. Comparing whole images checks the ends, the width and the
        // colour, and also that nothing else was touched.
        QImage expected = before.copy();
        TCanvas stroke(expected, [] {});
        stroke.Pen.Width = 2;
        stroke.Pen.Color = clBlack;
        stroke.MoveTo(from.x(), from.y());
        stroke.LineTo(to.x(), to.y());
        QCOMPARE(whileOpen, expected);
        QVERIFY(alive.isNull()); // Halt destroyed the form
        Form1 = nullptr;
    }

    // The five is announced by the press that makes it, the circles' or the crosses'.
    void aWinningPressKeepsTheTurnWhileTheBoxIsOpen_data()
    {
        QTest::addColumn<bool>("crossesWin");
        QTest::newRow("circles in row 1") << false;
        QTest::newRow("crosses in row 9") << true;
    }

    void aWinningPressKeepsTheTurnWhileTheBoxIsOpen()
    {
        QFETCH(bool, crossesWin);
        haltByThrowing();
        // 30 * col - 15 is the centre of the column, and y 15 and 255 are the centres of rows 1
        // and 9. The eight presses give each side four in a row and leave move number 9, with
        // circles to move.
        for (int col = 1; col <= 4; ++col) {
            press(30 * col - 15, 15);  // circle in row 1
            press(30 * col - 15, 255); // cross in row 9
        }
        // Uses up one circle move so that the crosses are next, at move number 10.
        if (crossesWin)
            press(15, 135); // a circle in row 5 that makes no five
        int moveWhileOpen = 0;
        bool winnerShownToMove = false;
        QImage whileOpen;
        // The turn is advanced only after the scan returns, and here it never does, since the halt
        // throws. The callback is therefore the one place where the state during the box can be
        // seen.
        BoxAnswerer answer([&] {
            moveWhileOpen = moveNumber;
            winnerShownToMove = Form1->RadioButton1->Checked() != crossesWin &&
                                Form1->RadioButton2->Checked() == crossesWin;
            whileOpen = Form1->Image1->grab().toImage();
        });
        const int y = crossesWin ? 255 : 15;
        int exitCode = -1;
        try {
            // The handler is called directly, not through a mouse event. The exception has to
            // travel up to the catch below, and Qt does not support exceptions passing through its
            // event delivery. The point is in column 5, the missing cell of either row.
            Form1->Image1MouseDown(Form1->Image1, mbLeft, 0, 135, y);
        } catch (const HaltCalled& h) {
            exitCode = h.exitCode;
        }
        QCOMPARE(exitCode, 0);
        QCOMPARE(answer.seen.size(), std::size_t(1));
        QCOMPARE(answer.seen[0].text,
                 QString(crossesWin ? "yess,vyhral krizik!" : "yess,vyhral kruzok!"));
        QCOMPARE(moveWhileOpen, crossesWin ? 10 : 9);
        QVERIFY(winnerShownToMove); // the winner is still shown as the one to move
        // The grab renders the widget itself, so this shows that the stroke is on the displayed
        // board and not just in the picture behind it. At x 149 the stroke, which ends near 146,
        // must be over, and the grid line at 150 has not begun.
        QCOMPARE(whileOpen.pixelColor(75, y), kBlack); // the stroke shows behind the box
        QCOMPARE(whileOpen.pixelColor(146 + 3, y), kWhite);
        Form1 = nullptr;
    }

    void boardAndMoveNumberAreNamed()
    {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QString("board"));
        QCOMPARE(board->text(QAccessible::Description),
                 QString("Five in a row across, down or diagonally wins."));
        QCOMPARE(board->tableInterface()->rowCount(), 10);
        QCOMPARE(board->tableInterface()->columnCount(), 10);
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Edit1)->text(QAccessible::Name),
                 QString("move number"));
        // The group's title has to be linked to each button as a label, because the buttons are
        // not children of the group and a screen reader could not tell the connection from the
        // widget tree.
        for (TRadioButton* button : {Form1->RadioButton1, Form1->RadioButton2}) {
            const auto labels =
                QAccessible::queryAccessibleInterface(button)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].first->text(QAccessible::Name), QString("Na tahu je"));
        }
    }

    void cellsSayTheMarksThatStandInThem()
    {
        QCOMPARE(cellName(1, 1), QString("row 1, column 1, empty"));
        press(45, 15); // circle in row 1, column 2
        // The point (40, 20) is off centre but still in row 1, column 2. The circle is named
        // before the cross in a cell that holds both.
        press(40, 20); // cross over it
        QCOMPARE(cellName(1, 2), QString("row 1, column 2, kruzok, krizik"));
        press(15, 285);
        press(285, 285);
        QCOMPARE(cellName(10, 1), QString("row 10, column 1, kruzok"));
        QCOMPARE(cellName(10, 10), QString("row 10, column 10, krizik"));
        // Asked a second time to show that presses elsewhere have not changed this cell's words.
        QCOMPARE(cellName(1, 1), QString("row 1, column 1, empty"));
    }

    // A cell pressed through an assistive tool is marked as a press at its centre marks it.
    void pressingACellMarksItForTheMover()
    {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image1);
        // Counted from 0, this is the cell that the game calls row 3, column 4.
        QAccessibleInterface* target = board->tableInterface()->cellAt(2, 3);
        QCOMPARE(target->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(moveNumber, 1); // not before the call has returned
        // The press is carried out later from the event loop, so the check has to keep processing
        // events until the move number changes.
        QTRY_COMPARE(moveNumber, 2);
        QCOMPARE(cell(3, 4).hasCircle, std::uint8_t(1));
        QVERIFY(Form1->RadioButton2->Checked());
        // The cell's centre is at (105, 75), and the top of the ring is 7 pixels above it, at y
        // 68.
        QCOMPARE(pixel(picture(), 30 * 3 + 15, 30 * 2 + 15 - 7), kRed); // the ring round the centre
        QCOMPARE(cellName(3, 4), QString("row 3, column 4, kruzok"));
    }

    // Only the five that the scan strikes is said to be struck, each of its cells in its marks'
    // words and then ", struck".
    void theStruckFiveIsSaid_data()
    {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QList<QPoint>>("struck"); // (column, row)
        QTest::addColumn<QString>("firstStruck");  // what the first of them says
        QTest::newRow("across") << QStringList{"", ".ooooo"}
                                << QList<QPoint>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}
                                << "row 2, column 2, kruzok, struck";
        // The crosses rise from (9, 1) to (5, 5), and row 10 holds five circles as well. Only the
        // first five found is struck, so the circles in row 10 must not say it.
        QTest::newRow("up and right, crosses before a later circle five")
            << QStringList{"", "", "", "", "....x", "...x", "..x", ".x", "x", "ooooo"}
            << QList<QPoint>{{5, 5}, {4, 6}, {3, 7}, {2, 8}, {1, 9}}
            << "row 5, column 5, krizik, struck";
        // The five is struck for the crosses, but its cells still name both marks; the word for
        // struck follows whatever the cell holds.
        QTest::newRow("both marks in a cell")
            << QStringList{"*", "*", "*", "*", "*"}
            << QList<QPoint>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}
            << "row 1, column 1, kruzok, krizik, struck";
        QTest::newRow("four are none") << QStringList{"oooo"} << QList<QPoint>{} << "";
    }

    void theStruckFiveIsSaid()
    {
        QFETCH(QStringList, board);
        // Within this test the fetched list hides the game's function of the same name.
        QFETCH(QList<QPoint>, struck);
        QFETCH(QString, firstStruck);
        // The flags are set directly and no scan is run. The words must come from the board as it
        // stands when they are asked for, not from something noted during a press.
        setBoard(board);
        for (int row = 1; row <= 10; ++row)
            for (int col = 1; col <= 10; ++col) {
                const QString name = cellName(row, col);
                // Checks all 100 cells both ways: those of the five must say it, and all others
                // must not.
                QCOMPARE(name.endsWith(", struck"), struck.contains(QPoint(col, row)));
            }
        if (!struck.isEmpty())
            QCOMPARE(cellName(struck.first().y(), struck.first().x()), firstStruck);
    }

    // The five described controls keep their order, Button1 first; the board comes after them
    // and Shift+Tab goes back. A press on the board leaves the focus where it was.
    void theBoardIsTheLastStopOfTheTabChain()
    {
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        press(45, 45);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        const std::vector<QWidget*> chain{Form1->Edit1, Form1->RadioButton1, Form1->RadioButton2,
                                          Form1->Image1, Form1->Button1};
        // Five Tabs go once round and end on the button where they began. The group box is not a
        // stop, while both radio buttons are, even the one that is not selected.
        for (QWidget* next : chain) {
            key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Form1->Image1);
        // Arriving by key shows the board's cursor, and leaving hides it again, as the last check
        // of this test confirms.
        QVERIFY(Form1->Image1->cursorShown());
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Form1->RadioButton2);
        QVERIFY(!Form1->Image1->cursorShown());
    }

    // The mark of a key stands at the cell's centre, as a press there draws it, and the turn
    // passes as after a press.
    void aKeyMarksTheCursorsCellAtItsCentre_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("pressKey");
        QTest::newRow("space, top-left") << 1 << 1 << int(Qt::Key_Space);
        QTest::newRow("return, inside") << 4 << 7 << int(Qt::Key_Return);
        QTest::newRow("enter, bottom row") << 10 << 3 << int(Qt::Key_Enter);
    }
    void aKeyMarksTheCursorsCellAtItsCentre()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, pressKey);
        // From Button1 the fourth Tab reaches the board, after the edit box and the two radio
        // buttons. The cursor starts in cell (1, 1), so row - 1 steps down and col - 1 steps right
        // bring it to the wanted cell.
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Tab);
        for (int r = 1; r < row; ++r)
            key(Qt::Key_Down);
        for (int c = 1; c < col; ++c)
            key(Qt::Key_Right);
        // Taken after the cursor has moved and just before the marking key, so the mark is the
        // only difference allowed.
        QImage expected = picture().copy();
        key(Qt::Key(pressKey));
        TCanvas draw(expected, [] {});
        draw.Pen.Width = 2;
        draw.Pen.Color = clRed;
        const int x = cell(row, col).centerX, y = cell(row, col).centerY;
        // The same ellipse and pen as the game uses for a circle. For row 10, column 3 the centre
        // is (75, 285) and the ring's box runs from (68, 278) to (82, 292).
        draw.Ellipse(x - 7, y - 7, x + 7, y + 7);
        QCOMPARE(picture(), expected);
        QVERIFY(cell(row, col).hasCircle);
        QCOMPARE(marks(), 1);
        QCOMPARE(moveNumber, 2);
        QVERIFY(Form1->RadioButton2->Checked());
        QCOMPARE(QApplication::focusWidget(), Form1->Image1);
    }

    // A winning press opens its box at once: what it did, the struck five and the winner go first
    // in the box's description, which a screen reader reads as the box opens.
    void theWinningPressIsHeardFirstInItsBox()
    {
        standInForAnAssistiveTool([](QAccessibleEvent*) {});
        // The guard takes the listener away even when a check fails and leaves the test early;
        // otherwise it would still be in place for the tests that follow.
        const auto stopListening = qScopeGuard([] { standInForAnAssistiveTool({}); });
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
        // Four circles in row 1 and four crosses in row 2 leave the circles to move, one short of
        // a five.
        for (int col = 1; col <= 4; ++col) {
            press(30 * col - 15, 15); // a circle in row 1
            press(30 * col - 15, 45); // a cross in row 2
        }
        BoxAnswerer answer;
        try {
            // Counted from 0, this is row 1, column 5, the missing circle. The direct call lets
            // the halt's exception reach the catch here.
            Form1->Image1->pressCell(0, 4, TImage::PressedBy::Key);
        } catch (const HaltCalled&) {
        }
        QCOMPARE(answer.seen.size(), std::size_t(1));
        // The order matters: the pressed cell, then the five and its winner, and the box's own
        // message last. The game hands over the words of the press before it scans, since the scan
        // opens the box and does not come back.
        QCOMPARE(answer.seen[0].description,
                 QString("row 1, column 5, kruzok, struck, five struck from row 1, column 1 to row "
                         "1, column 5, kruzok wins. yess,vyhral kruzok!"));
    }

    // The window opens saying how the board is reached and played, with its first focus, the
    // button: once, in a few seconds. The window itself says nothing beyond its name, since a
    // reader speaks that again whenever the window comes back.
    void theOpeningIsSaidOnceWithTheFirstFocus()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Form1->Button1);
        const QString opening = "Tab reaches the board after the radio buttons; there the arrows "
                                "move, Space marks, and R, C, D and L read the lines.";
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QCOMPARE(window->text(QAccessible::Name), QString("Vornel"));
        QCOMPARE(window->text(QAccessible::Description), QString());
        QCOMPARE(button->text(QAccessible::Description), opening);
        // Keeps the sentence short enough to hear in a few seconds: it has 23 words now, so a
        // longer wording has little room.
        QVERIFY(opening.split(' ').size() <= 25);
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Tab); // round the chain, back to the button
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        // The focus is on the same button again, but the description is gone, so the opening is
        // not repeated on each return.
        QCOMPARE(button->text(QAccessible::Description), QString());
    }

    // R, C, D and L on the board say its row, its column, its diagonals and the last move, each
    // once, at once: cutting what was being said. The cursor is moved by keys to its cell first.
    void aGlanceKeySaysALineThroughTheCursor_data()
    {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("glance");
        QTest::addColumn<QString>("said");
        const QStringList marked{"o.x", "", "o.x*......", "", "", "", "", "", "", "x........o"};
        // Two steps down and five right put the cursor at row 3, column 6, an empty cell: the
        // whole row is read, not just the part from the cursor on. The numbers are columns, and a
        // cell with both marks gets one joint entry.
        QTest::newRow("a row, its marks in order")
            << marked << 2 << 5 << int(Qt::Key_R)
            << "row 3: kruzok 1, krizik 3, kruzok and krizik 4";
        QTest::newRow("an empty row") << marked << 1 << 0 << int(Qt::Key_R) << "row 2 empty";
        QTest::newRow("a column, with rows")
            << marked << 0 << 0 << int(Qt::Key_C) << "column 1: kruzok 1, kruzok 3, krizik 10";
        QTest::newRow("an empty column") << marked << 4 << 1 << int(Qt::Key_C) << "column 2 empty";
        // From cell (2, 2) one diagonal runs from (1, 1) to (10, 10) and the other only from (1,
        // 3) to (3, 1). Both are read from the top row downwards, and empty cells are left out.
        QTest::newRow("the diagonals through a middle cell")
            << marked << 1 << 1 << int(Qt::Key_D)
            << "down right: kruzok at row 1 column 1, krizik at row 3 column 3, kruzok at row 10 "
               "column 10. down left: krizik at row 1 column 3, kruzok at row 3 column 1";
        // In the bottom-left corner the diagonal down to the right has only the corner cell, while
        // the other runs from (1, 10) to (10, 1). The corner belongs to both and is said twice.
        QTest::newRow("a corner: one way its cell alone, the other the long diagonal")
            << QStringList{".........o", "", "", "", "", "", "", "", "", "x"} << 9 << 0
            << int(Qt::Key_D)
            << "down right: krizik at row 10 column 1. down left: kruzok at row 1 column 10, "
               "krizik at row 10 column 1";
        QTest::newRow("the far corner, the long diagonal")
            << marked << 9 << 9 << int(Qt::Key_D)
            << "down right: kruzok at row 1 column 1, krizik at row 3 column 3, kruzok at row 10 "
               "column 10. down left: kruzok at row 10 column 10";
        QTest::newRow("empty diagonals")
            << QStringList{} << 4 << 4 << int(Qt::Key_D) << "down right empty. down left empty";
        // The board holds marks here, but they were set without a press. The last move comes from
        // the remembered press, which is still row 0, and not from the marks.
        QTest::newRow("no move yet") << marked << 0 << 0 << int(Qt::Key_L) << "no move yet";
    }

    void aGlanceKeySaysALineThroughTheCursor()
    {
        QFETCH(QStringList, board);
        QFETCH(int, downs);
        QFETCH(int, rights);
        QFETCH(int, glance);
        QFETCH(QString, said);
        SaidAloud heard;
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Tab);
        for (int i = 0; i < downs; ++i)
            key(Qt::Key_Down);
        for (int i = 0; i < rights; ++i)
            key(Qt::Key_Right);
        // Set only after the cursor is in place; the glance must read the board as it is when its
        // key is pressed.
        setBoard(board);
        const QImage before = picture().copy();
        key(Qt::Key(glance));
        // Compares the whole list, so it also shows that the Tabs and arrows before the glance
        // added nothing to it.
        QCOMPARE(heard.words, QStringList{said});
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Qt has announcement events with a politeness from 6.8 on, so only there can a test see
        // whether the words interrupt.
        QCOMPARE(heard.cutting, QList<bool>{true});
#endif
        // A glance only reads: it draws nothing and uses no turn.
        QCOMPARE(picture(), before);
        QCOMPARE(moveNumber, 1);
    }

    // The last move is the last press's cell and its mover's mark, over another mark too; the
    // glance changes nothing, and off the board the keys say nothing.
    void theLastMoveIsTheLastPressAndOnlyTheBoardGlances()
    {
        SaidAloud heard;
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Tab);
        // The presses are a circle in (1, 1), a cross in (1, 2), and then a circle in (1, 1)
        // again. The last of them changes no flag, yet it must be reported as the last move.
        key(Qt::Key_Space);
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        key(Qt::Key_L);
        key(Qt::Key_Left);
        key(Qt::Key_Space);
        key(Qt::Key_L);
        QCOMPARE(heard.words, (QStringList{"last move krizik at row 1, column 2",
                                           "last move kruzok at row 1, column 1"}));
        QCOMPARE(moveNumber, 4);
        key(Qt::Key_Tab); // the box, the first of the chain
        QVERIFY(!Form1->Image1->hasFocus());
        for (Qt::Key k : {Qt::Key_R, Qt::Key_C, Qt::Key_D, Qt::Key_L})
            key(k);
        // Lets anything still waiting be delivered before the count; otherwise words that came
        // late would be missed and the test would pass wrongly.
        drainEvents();
        QCOMPARE(heard.words.size(), 2);
    }

    // After each keyed press an assistive tool hears the cell and what the press did, in the
    // game's words: placed, placed over the other's mark, or placed again over the mover's own
    // with the move used; and whose turn it is now, which alternates with every press. The cell's
    // words stay the same after a press on one's own mark: only the game knows what it did.
    void aKeyedPressSaysWhatItDidAndWhoIsToMoveNow()
    {
        QStringList heard;
        // Only focus events are kept, each as the name and description the object has at that
        // moment. The list is declared before the guard, so the listener is removed before the
        // list it writes to goes away.
        standInForAnAssistiveTool([&heard](QAccessibleEvent* e) {
            if (QAccessibleInterface* at = e->accessibleInterface();
                at && e->type() == QAccessible::Focus)
                heard << at->text(QAccessible::Name) + " / " + at->text(QAccessible::Description);
        });
        const auto stopListening = qScopeGuard([] { standInForAnAssistiveTool({}); });
        // As a tool does, it asks for the board first: the board's accessible object, which tells
        // of its cells, is made when asked for, and on Qt 6.11 nothing else asks.
        QVERIFY(QAccessible::queryAccessibleInterface(Form1->Image1));
        // With an empty list the index is -1, for which value() gives an empty string, so the
        // check can wait for the first event.
        const auto last = [&heard] { return heard.value(heard.size() - 1); };
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Tab);
        // The six presses cover an empty cell, one's own mark and the other's mark for both
        // players. In the third step the cell's name is the same as after the first, and in the
        // sixth the same as after the fifth; only the description tells that a move was used.
        const struct {
            Qt::Key move; // before the press, or Key_unknown
            Qt::Key press;
            const char* heard;
        } steps[] = {
            {Qt::Key_unknown, Qt::Key_Space, "row 1, column 1, kruzok / krizik to move"},
            {Qt::Key_Right, Qt::Key_Space, "row 1, column 2, krizik / kruzok to move"},
            {Qt::Key_Left, Qt::Key_Return,
             "row 1, column 1, kruzok / kruzok again, the move used, krizik to move"},
            {Qt::Key_unknown, Qt::Key_Space,
             "row 1, column 1, kruzok, krizik / over kruzok, kruzok to move"},
            {Qt::Key_Right, Qt::Key_Space,
             "row 1, column 2, kruzok, krizik / over krizik, krizik to move"},
            {Qt::Key_unknown, Qt::Key_Return,
             "row 1, column 2, kruzok, krizik / krizik again, the move used, kruzok to move"},
        };
        for (const auto& step : steps) {
            if (step.move != Qt::Key_unknown)
                key(step.move);
            key(step.press);
            // The event may come after the key has been handled, so the check waits for it. Only
            // the newest entry counts, whatever an arrow key added before the press.
            QTRY_COMPARE(last(), QString(step.heard));
        }
        // Six presses from move 1, the two on the mover's own mark included.
        QCOMPARE(moveNumber, 7);
    }
};

GAME_TEST_MAIN(VornelTest)
#include "tst_vornel.moc"
