// The keyboard's cell cursor on a picture with cells: its moves, its presses, where it shows and
// how it looks on the screen. Run once a screen scale (QT_SCALE_FACTOR from the test's entry).

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/tests/testkit.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A grid of 4 rows x 5 columns of 12 x 10 pixels, short of the image's right and bottom edges, a
// button before it in the tab order.
const char* const kForm = R"(
Form1: TForm1
  Left 0  Top 0  Width 200  Height 120
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  OnCreate FormCreate
  Image1: TImage
    Left 15  Top 13  Width 63  Height 43
    OnMouseDown Image1MouseDown
  Button1: TButton
    Left 100  Top 10  Width 75  Height 25
    Caption "Button1"
    TabOrder 0
)";

constexpr int kRows = 4, kColumns = 5, kCellWidth = 12, kCellHeight = 10;

class TCursorForm : public TForm {
public:
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    std::vector<Press> presses;
    bool withCells = true;

    void Image1MouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y)
    {
        presses.push_back({button, shift, x, y});
    }

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Field("Button1", Button1);
        p.Method("Image1MouseDown", this, &TCursorForm::Image1MouseDown);
        p.Method("FormCreate", this, &TCursorForm::FormCreate);
    }

    void FormCreate(TObject*)
    {
        // Black grid lines on each cell's first row and column, a red and a blue cell: the
        // cursor must stand out on each.
        TCanvas* c = Image1->Canvas();
        for (int x = 0; x <= kColumns * kCellWidth; x += kCellWidth) {
            c->MoveTo(x, 0);
            c->LineTo(x, kRows * kCellHeight);
        }
        for (int y = 0; y <= kRows * kCellHeight; y += kCellHeight) {
            c->MoveTo(0, y);
            c->LineTo(kColumns * kCellWidth, y);
        }
        c->Brush.Color = clRed;
        c->Pen.Color = clRed;
        c->Rectangle(2 * kCellWidth, 0, 3 * kCellWidth, kCellHeight);
        c->Brush.Color = clBlue;
        c->Pen.Color = clBlue;
        c->Rectangle(0, 2 * kCellHeight, kCellWidth, 3 * kCellHeight);
        if (withCells)
            Image1->SetCells(kRows, kColumns, kCellWidth, kCellHeight,
                             [](int, int) { return std::string("empty"); });
    }
};

// The form with the focus on its button, as a keyboard player finds it.
struct Fixture {
    mutable TCursorForm window; // grabbed while only looked at
    TImage* image = nullptr;

    explicit Fixture(const char* form = kForm, bool withCells = true)
    {
        window.withCells = withCells;
        window.loadText("cursor.form", form);
        image = window.Image1;
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        if (zoom() == 0)
            qFatal("no place worked out for the picture at scale %g", ratio());
    }

    qreal ratio() const { return window.devicePixelRatioF(); }
    int zoom() const { return placeOfAnImageAt15And13(ratio()).zoom; }
    QPoint origin() const { return placeOfAnImageAt15And13(ratio()).origin; }

    // Keys through the window system, as a player's reach the program.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.windowHandle(), k, modifiers);
    }
    void tabToTheImage()
    {
        window.Button1->setFocus();
        key(Qt::Key_Tab);
    }

    QImage screen() const { return window.grab().toImage(); }
    // The picture as the screen would show it without a cursor.
    QColor expected(QPoint device) const
    {
        const QPoint at = device - origin();
        return image->Picture()->pixelColor(at.x() / zoom(), at.y() / zoom());
    }
    // Device pixels of the picture whose colour on the screen is not the picture's.
    std::vector<QPoint> changed() const
    {
        const QImage s = screen();
        std::vector<QPoint> found;
        const QSize picture = image->Picture()->size() * zoom();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint device = origin() + QPoint(x, y);
                if (s.pixelColor(device) != expected(device))
                    found.push_back(device);
            }
        return found;
    }
    // The cell's device pixels in the window.
    QRect cellOnScreen(int row, int column) const
    {
        return QRect(origin() + QPoint(column * kCellWidth, row * kCellHeight) * zoom(),
                     QSize(kCellWidth, kCellHeight) * zoom());
    }
};

using Keys = std::vector<int>;

} // namespace

class CursorTest : public QObject {
    Q_OBJECT

private slots:
    // Only a picture that has cells and takes presses takes the focus, and never from a press.
    void onlyAPressablePictureWithCellsTakesTheFocus_data()
    {
        QTest::addColumn<bool>("withPresses");
        QTest::addColumn<bool>("withCells");
        QTest::addColumn<bool>("takesFocus");
        QTest::newRow("cells and presses") << true << true << true;
        QTest::newRow("presses only") << true << false << false;
        QTest::newRow("cells only") << false << true << false;
    }
    void onlyAPressablePictureWithCellsTakesTheFocus()
    {
        QFETCH(bool, withPresses);
        QFETCH(bool, withCells);
        QFETCH(bool, takesFocus);
        std::string form = kForm;
        if (!withPresses)
            form.replace(form.find("    OnMouseDown Image1MouseDown\n"),
                         std::string("    OnMouseDown Image1MouseDown\n").size(), "");
        Fixture f(form.c_str(), withCells);
        QCOMPARE(f.image->focusPolicy(), takesFocus ? Qt::TabFocus : Qt::NoFocus);
        f.tabToTheImage();
        QCOMPARE(QApplication::focusWidget() == f.image, takesFocus);
    }

    // The image is the next stop after the button and Shift+Tab comes back; a press on it leaves
    // the focus where it was.
    void theImageIsAStopOfTheTabChainButNoPressFocusesIt()
    {
        Fixture f;
        QCOMPARE(QApplication::focusWidget(), f.window.Button1);
        QTest::mouseClick(f.image, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), f.window.Button1);
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.image);
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.window.Button1);
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.image);
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.window.Button1);
    }

    void keysMoveTheCursorAndStopAtTheEdges_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("none: the top-left cell") << Keys{} << 0 << 0;
        QTest::newRow("right") << Keys{Qt::Key_Right} << 0 << 1;
        QTest::newRow("down twice") << Keys{Qt::Key_Down, Qt::Key_Down} << 2 << 0;
        QTest::newRow("right, down, left, up")
            << Keys{Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up} << 0 << 0;
        QTest::newRow("left and up at the top-left edge")
            << Keys{Qt::Key_Left, Qt::Key_Up} << 0 << 0;
        QTest::newRow("right past the right edge")
            << Keys(kColumns + 2, Qt::Key_Right) << 0 << kColumns - 1;
        QTest::newRow("down past the bottom edge")
            << Keys(kRows + 2, Qt::Key_Down) << kRows - 1 << 0;
        QTest::newRow("end") << Keys{Qt::Key_Down, Qt::Key_End} << 1 << kColumns - 1;
        QTest::newRow("end, then home")
            << Keys{Qt::Key_Right, Qt::Key_End, Qt::Key_Down, Qt::Key_Home} << 1 << 0;
        QTest::newRow("other keys do not move it")
            << Keys{Qt::Key_Right, Qt::Key_A, Qt::Key_F5, Qt::Key_PageDown} << 0 << 1;
    }
    void keysMoveTheCursorAndStopAtTheEdges()
    {
        QFETCH(Keys, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        Fixture f;
        f.tabToTheImage();
        for (int k : keys)
            f.key(Qt::Key(k));
        QCOMPARE(f.image->cursorRow(), row);
        QCOMPARE(f.image->cursorColumn(), column);
        QVERIFY(f.image->cursorShown());
        QVERIFY(f.window.presses.empty());
    }

    // Space and Enter reach the same handler as a left press at the cell's centre, with the same
    // button, shift state and point; a held key presses once.
    void spaceAndEnterPressTheCellsCentre_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("pressesMade");
        QTest::newRow("space") << int(Qt::Key_Space) << false << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << false << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << false << 1;
        QTest::newRow("space held") << int(Qt::Key_Space) << true << 0;
    }
    void spaceAndEnterPressTheCellsCentre()
    {
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(int, pressesMade);
        Fixture f;
        f.tabToTheImage();
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Right);
        f.key(Qt::Key_Right);
        QKeyEvent event(QEvent::KeyPress, key, {}, {}, autoRepeat);
        QApplication::sendEvent(f.image, &event);
        QCOMPARE(int(f.window.presses.size()), pressesMade);
        if (!pressesMade)
            return;
        const Press byKey = f.window.presses.front();
        QCOMPARE(byKey.x, 2 * kCellWidth + kCellWidth / 2);
        QCOMPARE(byKey.y, kCellHeight + kCellHeight / 2);
        clickDevicePixel(&f.window, f.origin() + QPoint(byKey.x, byKey.y) * f.zoom());
        QCOMPARE(int(f.window.presses.size()), 2);
        QVERIFY(f.window.presses.back() == byKey);
    }

    // Hidden at start, after a press of the mouse anywhere and with the focus elsewhere; a key
    // in the window shows it again. Hidden, the screen is the picture itself.
    void shownOnlyWhileFocusedAndTheLastInputWasAKey()
    {
        Fixture f;
        QVERIFY(!f.image->cursorShown());
        QVERIFY(f.changed().empty());
        f.tabToTheImage();
        QVERIFY(f.image->cursorShown());
        QVERIFY(!f.changed().empty());

        QTest::mouseClick(f.image, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(QApplication::focusWidget(), f.image);
        QVERIFY(!f.image->cursorShown());
        QVERIFY(f.changed().empty());
        f.key(Qt::Key_Right);
        QVERIFY(f.image->cursorShown());

        QTest::mouseClick(&f.window, Qt::LeftButton, {}, QPoint(150, 60));
        QVERIFY(!f.image->cursorShown());
        f.key(Qt::Key_Shift); // a modifier alone is no key
        QVERIFY(!f.image->cursorShown());
        f.key(Qt::Key_Left);
        QVERIFY(f.image->cursorShown());

        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.window.Button1);
        QVERIFY(!f.image->cursorShown());
        QVERIFY(f.changed().empty());
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(f.image->cursorShown());
    }

    // A key is keyboard use on the board only in the board's window: Enter that answers a box the
    // program opened over it leaves a mouse player's board as it was.
    void aKeyInAnotherWindowOfTheProgramShowsNoCursor()
    {
        Fixture f;
        f.tabToTheImage();
        QTest::mouseClick(f.image, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(QApplication::focusWidget(), f.image);
        QVERIFY(!f.image->cursorShown());
        bool answered = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answered] {
            QWidget* box = QApplication::activeModalWidget();
            if (answered || !box || !box->isActiveWindow())
                return;
            answered = true;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        answer.start(5);
        ShowMessage("yess,vyhral kruzok!");
        QVERIFY(answered);
        f.window.activateWindow(); // as the window system does once the box has gone
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QCOMPARE(QApplication::focusWidget(), f.image);
        QVERIFY(!f.image->cursorShown());
        QVERIFY(f.changed().empty());
    }

    // The cursor is drawn on the screen only: the picture stays as the program drew it.
    void theCursorIsNeverInThePicture()
    {
        Fixture f;
        const QImage before = f.image->Picture()->copy();
        f.tabToTheImage();
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_End})
            f.key(k);
        QVERIFY(!f.changed().empty());
        QCOMPARE(*f.image->Picture(), before);
    }

    // On every cell, white, grid lines, red or blue: a band of the highlight colour two picture
    // pixels deep round the cell's inside, then a line of the highlighted text's colour, each on
    // whole device pixels, and nothing else of the screen changed.
    void theCursorFramesItsCellOnWholeDevicePixels_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("top-left, on white and grid lines") << 0 << 0;
        QTest::newRow("on red") << 0 << 2;
        QTest::newRow("on blue") << 2 << 0;
        QTest::newRow("bottom-right") << kRows - 1 << kColumns - 1;
    }
    void theCursorFramesItsCellOnWholeDevicePixels()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        Fixture f;
        f.tabToTheImage();
        for (int i = 0; i < row; ++i)
            f.key(Qt::Key_Down);
        for (int i = 0; i < column; ++i)
            f.key(Qt::Key_Right);
        const QImage s = f.screen();
        const QRect cell = f.cellOnScreen(row, column);
        const int band = 2 * f.zoom();
        const QRect inner = cell.adjusted(band, band, -band, -band);
        const QRect innermost = inner.adjusted(f.zoom(), f.zoom(), -f.zoom(), -f.zoom());
        const QColor highlight = f.image->palette().color(QPalette::Highlight);
        const QColor text = f.image->palette().color(QPalette::HighlightedText);
        QVERIFY(highlight != text);
        int inBand = 0, onLine = 0;
        const QSize picture = f.image->Picture()->size() * f.zoom();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint d = f.origin() + QPoint(x, y);
                const QColor want = !cell.contains(d)        ? f.expected(d)
                                    : !inner.contains(d)     ? highlight
                                    : !innermost.contains(d) ? text
                                                             : f.expected(d);
                if (s.pixelColor(d) != want)
                    QFAIL(qPrintable(QString("device pixel (%1, %2) is %3, not %4")
                                         .arg(d.x())
                                         .arg(d.y())
                                         .arg(s.pixelColor(d).name(), want.name())));
                inBand += cell.contains(d) && !inner.contains(d);
                onLine += inner.contains(d) && !innermost.contains(d);
            }
        QVERIFY(inBand > 0 && onLine > 0);
    }

    // A move repaints the old cell and the new one; the focus coming or going repaints only the
    // cursor's cell, and nothing while the cursor is hidden.
    void theCursorRepaintsOnlyItsCells_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
        QTest::newRow("a move") << "down" << true << QList<QPoint>{{1, 0}, {1, 1}};
        QTest::newRow("the focus going") << "leave" << true << QList<QPoint>{{1, 0}};
        QTest::newRow("the focus coming, hidden") << "come" << false << QList<QPoint>{};
        QTest::newRow("the window deactivated, hidden") << "deactivate" << false << QList<QPoint>{};
    }
    void theCursorRepaintsOnlyItsCells()
    {
        QFETCH(QString, change);
        QFETCH(bool, keyed);
        QFETCH(QList<QPoint>, cells);
        Fixture f;
        f.tabToTheImage();
        f.key(Qt::Key_Right);
        if (!keyed) {
            QTest::mouseClick(&f.window, Qt::LeftButton, {}, QPoint(150, 60));
            f.window.Button1->setFocus();
        }
        QVERIFY(paintsDone(f.image));
        PaintSpy watch(f.image);
        if (change == "down")
            f.key(Qt::Key_Down);
        else if (change == "leave")
            f.window.Button1->setFocus();
        else if (change == "come")
            f.image->setFocus();
        else {
            f.image->setFocus();
            QVERIFY(paintsDone(f.image));
            watch.painted = {};
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QVERIFY(paintsDone(f.image));
        // In the image's logical pixels, grown to whole ones at fractional scales.
        QRegion allowed;
        for (QPoint c : cells) {
            const QRect cell =
                QRectF(QPointF(f.cellOnScreen(c.y(), c.x()).topLeft() - f.origin()) / f.ratio(),
                       QSizeF(f.cellOnScreen(c.y(), c.x()).size()) / f.ratio())
                    .toAlignedRect();
            allowed += cell.adjusted(-1, -1, 1, 1);
            // Each of them, or a frame would stay behind on the screen.
            QVERIFY2((QRegion(cell.adjusted(1, 1, -1, -1)) - watch.painted).isEmpty(),
                     qPrintable(QString("cell (%1, %2) not repainted").arg(c.x()).arg(c.y())));
        }
        QVERIFY2((watch.painted - allowed).isEmpty(),
                 qPrintable(QString("painted beyond the cursor's cells: %1 rectangles")
                                .arg((watch.painted - allowed).rectCount())));
    }
};

GAME_TEST_MAIN(CursorTest)
#include "tst_cursor.moc"
