// The drawing rules on the picture's pixels.

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/qt_conversions.h"
#include "platform/tests/testkit.h"

#include <QFontMetrics>
#include <QTest>

namespace {

// The smallest rectangle that holds every pixel that is not white.
QRect paintedIn(const QImage& picture)
{
    // Starts null, and uniting a null rectangle with another gives the other. A picture left all
    // white therefore returns QRect(), which the tests for drawing nothing compare with. White
    // paint on white does not show here.
    QRect r;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != kWhite)
                r |= QRect(x, y, 1, 1);
    return r;
}

// A white picture with a canvas on it and a count of the canvas's change reports. The canvas comes
// last because it is built on the picture and reports into the count. Its callback holds this, so
// a Surface has to stay where it was built.
struct Surface {
    QImage picture{60, 60, QImage::Format_RGB32};
    int changes = 0;
    TCanvas canvas{picture, [this] { ++changes; }};
    // A QImage made from a size alone has undefined pixels, and paintedIn counts everything that
    // is not white.
    Surface() { picture.fill(Qt::white); }

    QRect painted() const { return paintedIn(picture); }
};

// A surface that records the rectangles its drawing calls report as touched.
struct TouchedSurface {
    QImage picture{60, 60, QImage::Format_RGB32};
    QRect touched;
    // The callback takes a rectangle here, unlike the one in Surface, and the rectangles of
    // several calls are united into one.
    TCanvas canvas{picture, [this](const QRect& r) { touched |= r; }};
    TouchedSurface() { picture.fill(Qt::white); }
};

// The tools of a canvas, as one drawing step leaves them.
struct Tools {
    TPen pen;
    TBrush brush;
    TFont font;
};

TColor colourNamed(const QString& name)
{
    // Any other name gives black, a misspelt one included.
    return name == "red" ? clRed : name == "blue" ? clBlue : name == "white" ? clWhite : clBlack;
}

// Applies one step of a sequence such as "pen width 3", "brush red", "font size 14", "font bold"
// or "font face Tempus Sans ITC" to the tools; false for a drawing call.
bool changeTool(Tools& t, const QString& step)
{
    const QStringList w = step.split(' ');
    // Tested before the plain pen branch, which takes the second word for a colour: "pen width 3"
    // would otherwise set the pen to black and leave its width alone. The style steps further down
    // toggle, so a second "font bold" takes bold off again.
    if (w[0] == "pen" && w[1] == "width")
        t.pen.Width = w[2].toInt();
    else if (w[0] == "pen")
        t.pen.Color = colourNamed(w[1]);
    else if (w[0] == "brush")
        t.brush.Color = colourNamed(w[1]);
    else if (w[0] == "font" && w[1] == "size")
        t.font.Size = w[2].toInt();
    else if (w[0] == "font" && w[1] == "height")
        t.font.Height = w[2].toInt();
    else if (w[0] == "font" && w[1] == "colour")
        t.font.Color = colourNamed(w[2]);
    else if (w[0] == "font" && w[1] == "bold")
        t.font.Style ^= fsBold;
    else if (w[0] == "font" && w[1] == "italic")
        t.font.Style ^= fsItalic;
    else if (w[0] == "font" && w[1] == "face")
        t.font.Name = w.mid(2).join(' ').toStdString();
    else
        return false;
    return true;
}

// One drawing call in the 50 x 50 square at (x, y): a line across and down, a rectangle, an
// ellipse or a text.
void draw(TCanvas& c, const QString& call, int x, int y)
{
    if (call == "line") {
        // The second line starts at the corner the first one left unpainted and runs at a slant.
        // All points keep 5 pixels or more from the square's edges, which leaves room for the
        // wider pens of the sequences.
        c.MoveTo(x + 5, y + 10);
        c.LineTo(x + 45, y + 10);
        c.LineTo(x + 25, y + 45);
    } else if (call == "rectangle") {
        c.Rectangle(x + 5, y + 5, x + 45, y + 40);
    } else if (call == "ellipse") {
        c.Ellipse(x + 5, y + 5, x + 45, y + 40);
    } else {
        // A step that neither changeTool nor this function knows ends up here and fails with its
        // own text, instead of being drawn as text.
        QVERIFY2(call == "text", qPrintable(call));
        c.TextOut(x + 3, y + 3, "Xg");
    }
}

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void freshCanvasHasTheClassicTools()
    {
        // Nothing has been set or drawn yet, so these are the values a canvas starts with. The
        // font keeps the name it goes by; that its text is drawn in a substitute, as the cell test
        // below shows, is not seen in Name.
        Surface s;
        QCOMPARE(s.canvas.Pen.Color, clBlack);
        QCOMPARE(s.canvas.Pen.Width, 1);
        QCOMPARE(s.canvas.Brush.Color, clWhite);
        QCOMPARE(s.canvas.Font.Name, std::string("MS Sans Serif"));
        QCOMPARE(s.canvas.Font.Size, 8);
        QCOMPARE(s.canvas.Font.Color, clWindowText);
        QCOMPARE(s.canvas.Font.Style, 0u);
    }

    void lineLeavesOutItsEndPoint_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("painted");
        // From 10 to 20 the pixels 10 to 19 are painted, ten of them. The other way, from 20 to
        // 10, they are 20 down to 11, which is why the leftward rectangle begins at 11.
        QTest::newRow("rightwards") << QPoint(10, 5) << QPoint(20, 5) << QRect(10, 5, 10, 1);
        QTest::newRow("leftwards") << QPoint(20, 5) << QPoint(10, 5) << QRect(11, 5, 10, 1);
        QTest::newRow("downwards") << QPoint(5, 10) << QPoint(5, 40) << QRect(5, 10, 1, 30);
        QTest::newRow("upwards") << QPoint(5, 40) << QPoint(5, 10) << QRect(5, 11, 1, 30);
        QTest::newRow("falling diagonal")
            << QPoint(10, 10) << QPoint(20, 20) << QRect(10, 10, 10, 10);
        // The start (10, 20) is painted and the end (20, 10) is not, so the columns run from 10 to
        // 19 and the rows from 20 up to 11.
        QTest::newRow("rising diagonal")
            << QPoint(10, 20) << QPoint(20, 10) << QRect(10, 11, 10, 10);
        QTest::newRow("one step") << QPoint(7, 7) << QPoint(8, 7) << QRect(7, 7, 1, 1);
        QTest::newRow("two steps") << QPoint(7, 7) << QPoint(9, 7) << QRect(7, 7, 2, 1);
        QTest::newRow("two steps up and right")
            << QPoint(7, 9) << QPoint(9, 7) << QRect(7, 8, 2, 2);
        // Start and end are one point, and as the end is left out nothing remains.
        QTest::newRow("no length") << QPoint(7, 7) << QPoint(7, 7) << QRect();
    }

    void lineLeavesOutItsEndPoint()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, painted);
        Surface s;
        s.canvas.MoveTo(from.x(), from.y());
        s.canvas.LineTo(to.x(), to.y());
        QCOMPARE(s.painted(), painted);
        QCOMPARE(pixel(s.picture, to.x(), to.y()), kWhite);
        // A thin line paints one pixel for each step along its longer direction: the falling
        // diagonal fills a 10 x 10 rectangle's extent with just 10 pixels. A doubled or missing
        // pixel shows in the count though the rectangle is right.
        if (!painted.isNull())
            QCOMPARE(countPixels(s.picture, kBlack), std::max(painted.width(), painted.height()));
    }

    // Each line starts where the last ended, in both coordinates.
    void linesContinueFromTheLastEndPoint_data()
    {
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<QRect>("painted");
        // The first line paints columns 10 to 19 of row 10, the second rows 10 to 19 of column 20:
        // 11 columns by 10 rows together.
        QTest::newRow("right, then down") << QPoint(20, 10) << QRect(10, 10, 11, 10);
        QTest::newRow("down, then right") << QPoint(10, 20) << QRect(10, 10, 10, 11);
    }

    void linesContinueFromTheLastEndPoint()
    {
        QFETCH(QPoint, corner);
        QFETCH(QRect, painted);
        Surface s;
        s.canvas.MoveTo(10, 10);
        s.canvas.LineTo(corner.x(), corner.y());
        s.canvas.LineTo(20, 20);
        QCOMPARE(s.painted(), painted);
        QCOMPARE(pixel(s.picture, corner.x(), corner.y()), kBlack); // painted by the second line
        QCOMPARE(pixel(s.picture, 20, 20), kWhite);
        // Ten pixels from each line. The corner belongs to the second line alone, so it is not
        // counted twice.
        QCOMPARE(countPixels(s.picture, kBlack), 20);
    }

    void linesOffThePictureAreCut()
    {
        Surface s;
        s.canvas.MoveTo(30, 0);
        // Runs far below the picture and is cut at its last row, 59. The line after it, at column
        // 60, is one past the last column and paints nothing at all.
        s.canvas.LineTo(30, 300);
        s.canvas.MoveTo(60, 0);
        s.canvas.LineTo(60, 300);
        QCOMPARE(s.painted(), QRect(30, 0, 1, 60));
    }

    void widePenLineIsCentredOnTheLine()
    {
        Surface s;
        s.canvas.Pen.Width = 2;
        s.canvas.Pen.Color = clBlue;
        s.canvas.MoveTo(10, 30);
        s.canvas.LineTo(50, 30);
        const QRect r = s.painted();
        // An even width has no middle row, so the two rows may lie to either side of row 30. The
        // limits allow 28 to 31, and the height check then holds the line to two of them.
        QVERIFY(r.top() >= 28 && r.bottom() <= 31);
        QCOMPARE(r.height(), 2);
        // The round ends may reach a little past the points, up to column 8 on the left and 51 on
        // the right.
        QVERIFY(r.left() >= 8 && r.right() <= 51);
        QCOMPARE(pixel(s.picture, 30, r.top()), kBlue);
    }

    // A line one step long is its start point alone, for a wide pen a dot round it.
    void aOneStepLineOfAWidePenIsADotAtItsStart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("2 px, rightwards") << 2 << QPoint(31, 30);
        QTest::newRow("3 px, down and left") << 3 << QPoint(29, 31);
        QTest::newRow("4 px, upwards") << 4 << QPoint(30, 29);
    }

    void aOneStepLineOfAWidePenIsADotAtItsStart()
    {
        QFETCH(int, width);
        QFETCH(QPoint, to);
        Surface s;
        s.canvas.Pen.Width = width;
        s.canvas.MoveTo(30, 30);
        s.canvas.LineTo(to.x(), to.y());
        s.canvas.endPaint();
        QCOMPARE(pixel(s.picture, 30, 30), kBlack);
        // Half the pen's width and one pixel for rounding: widths 2 and 3 give 2, width 4 gives 3.
        // The dot must then fit a square of 5 or 7 pixels round the start, so a pen drawn on
        // towards the end point would stick out.
        const int reach = width / 2 + 1;
        QVERIFY(QRect(30 - reach, 30 - reach, 2 * reach + 1, 2 * reach + 1).contains(s.painted()));
    }

    void rectangleExcludesRightAndBottom()
    {
        Surface s;
        s.canvas.Brush.Color = clRed;
        s.canvas.Rectangle(0, 0, 30, 30);
        QCOMPARE(s.painted(), QRect(0, 0, 30, 30));
        // The two ends and the middle of each side, with 29 as the last pixel inside a box given
        // as 0 to 30.
        for (int i : {0, 15, 29}) {
            QCOMPARE(pixel(s.picture, 0, i), kBlack);
            QCOMPARE(pixel(s.picture, 29, i), kBlack);
            QCOMPARE(pixel(s.picture, i, 0), kBlack);
            QCOMPARE(pixel(s.picture, i, 29), kBlack);
        }
        // A one pixel outline leaves 30 - 2 = 28 pixels each way. Counting the whole picture and
        // then the inner square alone, with the same result, shows that the inside is full and
        // that no red lies elsewhere.
        QCOMPARE(countPixels(s.picture, kRed), 28 * 28);
        QCOMPARE(countPixels(s.picture, kRed, QRect(1, 1, 28, 28)), 28 * 28);
    }

    void widePenRectangleStaysInItsBox()
    {
        for (int width : {2, 3}) {
            Surface s;
            s.canvas.Pen.Width = width;
            s.canvas.Rectangle(10, 10, 40, 40);
            // The painted box is the same for both widths, because a wider pen grows inwards:
            // width 2 blackens columns 10 and 11 and leaves 12 white, width 3 reaches column 12
            // and leaves 13.
            QCOMPARE(s.painted(), QRect(10, 10, 30, 30));
            QCOMPARE(pixel(s.picture, 10 + width - 1, 25), kBlack);
            QCOMPARE(pixel(s.picture, 10 + width, 25), kWhite);
            // The outline's corners are square, not cut off.
            for (QPoint corner : {QPoint(10, 10), QPoint(39, 10), QPoint(10, 39), QPoint(39, 39)})
                QCOMPARE(pixel(s.picture, corner.x(), corner.y()), kBlack);
        }
    }

    // A wide pen's line ends in half a disc round each end point, not in a square.
    void widePenLineHasRoundEnds()
    {
        Surface s;
        s.canvas.Pen.Width = 9;
        s.canvas.MoveTo(20, 30);
        s.canvas.LineTo(40, 30);
        s.canvas.endPaint();
        // The pen's radius is 4.5 and the last painted point is (39, 30). From there (42, 30) is 3
        // away and inside, while (42, 26) is 3 across and 4 up, a distance of 5, and so outside.
        // At the start (16, 26) is 4 and 4 away, about 5.7.
        QCOMPARE(pixel(s.picture, 16, 30), kBlack); // past the start, on the line
        QCOMPARE(pixel(s.picture, 42, 30), kBlack); // past the last painted point
        QCOMPARE(pixel(s.picture, 16, 26), kWhite); // the corners a square end would fill
        QCOMPARE(pixel(s.picture, 42, 26), kWhite);
    }

    void rectangleOutlineHoldsAtEdgesAndTinySizes()
    {
        Surface s;
        s.canvas.Brush.Color = clRed;
        s.canvas.Rectangle(5, 5, 6, 6); // a single pixel: all outline
        QCOMPARE(s.painted(), QRect(5, 5, 1, 1));
        QCOMPARE(pixel(s.picture, 5, 5), kBlack);
        // Covers columns -3 to 2 and rows 20 to 25, of which columns 0 to 2 are on the picture.
        s.canvas.Rectangle(-3, 20, 3, 26);         // its left side off the picture
        QCOMPARE(pixel(s.picture, 2, 25), kBlack); // the corner
        QCOMPARE(pixel(s.picture, 0, 20), kBlack);
        // The cut edge gets no outline of its own: column 0 is inside the box, so it shows the
        // brush.
        QCOMPARE(pixel(s.picture, 0, 23), kRed);
        // The top row has 3 visible pixels, the right side 5 more below it, and the bottom row 2
        // more, as the corner is already counted. The area keeps the single pixel drawn earlier
        // out of the sum.
        QCOMPARE(countPixels(s.picture, kBlack, QRect(0, 20, 3, 6)), 3 + 5 + 2);
    }

    // A box with no inside, or one given right to left, holds nothing to draw, whatever the pen.
    void anEmptyBoxDrawsNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<QRect>("box"); // left, top, right, bottom as given to the call
        // The wide pen matters here: an outline stroked along an empty box would still leave a
        // band of its own width.
        for (const char* call : {"rectangle", "ellipse"})
            for (int width : {1, 3}) {
                QTest::addRow("%s, %d px, no width", call, width)
                    << call << width << QRect(QPoint(20, 10), QPoint(20, 40));
                QTest::addRow("%s, %d px, no height", call, width)
                    << call << width << QRect(QPoint(10, 20), QPoint(40, 20));
                QTest::addRow("%s, %d px, right to left", call, width)
                    << call << width << QRect(QPoint(40, 10), QPoint(10, 40));
                QTest::addRow("%s, %d px, bottom to top", call, width)
                    << call << width << QRect(QPoint(10, 40), QPoint(40, 10));
            }
    }

    void anEmptyBoxDrawsNothing()
    {
        QFETCH(QString, call);
        QFETCH(int, penWidth);
        QFETCH(QRect, box);
        Surface s;
        s.canvas.Pen.Width = penWidth;
        s.canvas.Brush.Color = clRed;
        // left() to bottom() give back the two corner points the row was made from, even where
        // right is less than left. left() + width() would be one more than the point given.
        if (call == "rectangle")
            s.canvas.Rectangle(box.left(), box.top(), box.right(), box.bottom());
        else
            s.canvas.Ellipse(box.left(), box.top(), box.right(), box.bottom());
        s.canvas.endPaint();
        QCOMPARE(s.painted(), QRect());
    }

    // Too thin to have an inside, a rectangle is all outline, whichever way it is thin.
    void aThinRectangleIsAllOutline_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::newRow("one wide") << QRect(10, 10, 1, 30);
        QTest::newRow("two wide") << QRect(10, 10, 2, 30);
        QTest::newRow("one high") << QRect(10, 10, 30, 1);
        QTest::newRow("two high") << QRect(10, 10, 30, 2);
        QTest::newRow("two by two") << QRect(10, 10, 2, 2);
    }

    void aThinRectangleIsAllOutline()
    {
        QFETCH(QRect, box);
        Surface s;
        s.canvas.Brush.Color = clRed;
        // The far sides are passed as left + width and top + height, because QRect's right() is
        // the last pixel inside while the call takes the first one outside: one wide means 10 to
        // 11.
        s.canvas.Rectangle(box.left(), box.top(), box.left() + box.width(),
                           box.top() + box.height());
        s.canvas.endPaint();
        QCOMPARE(s.painted(), box);
        // With the painted extent equal to the box, a full count of black leaves no room for the
        // brush: two high gives 30 * 2 = 60.
        QCOMPARE(countPixels(s.picture, kBlack), box.width() * box.height());
    }

    // Three pixels across is the least that has an inside: one pixel in the brush.
    void aRectangleThreeAcrossHasAOnePixelInside_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::newRow("three wide") << QRect(10, 10, 3, 30);
        QTest::newRow("three high") << QRect(10, 10, 30, 3);
        QTest::newRow("three by three") << QRect(10, 10, 3, 3);
    }

    void aRectangleThreeAcrossHasAOnePixelInside()
    {
        QFETCH(QRect, box);
        Surface s;
        s.canvas.Brush.Color = clRed;
        s.canvas.Rectangle(box.left(), box.top(), box.left() + box.width(),
                           box.top() + box.height());
        s.canvas.endPaint();
        // One pixel off each side: a 3 x 30 box leaves 1 x 28.
        const QRect inside = box.adjusted(1, 1, -1, -1);
        // For the 3 x 30 box that is 28 red pixels, and the same count inside the inner rectangle
        // shows none has strayed into the outline. The other 90 - 28 = 62 must all be black, so no
        // pixel stays unpainted.
        QCOMPARE(countPixels(s.picture, kRed), inside.width() * inside.height());
        QCOMPARE(countPixels(s.picture, kRed, inside), inside.width() * inside.height());
        QCOMPARE(countPixels(s.picture, kBlack),
                 box.width() * box.height() - countPixels(s.picture, kRed));
    }

    void neighbouringRectanglesMakeADoubleLine()
    {
        Surface s;
        // Covers columns 0 to 29, and the next rectangle begins at column 30. They share no
        // column, so each keeps its own outline and the two lie side by side at 29 and 30.
        s.canvas.Rectangle(0, 0, 30, 30);
        s.canvas.Rectangle(30, 0, 60, 30);
        QCOMPARE(pixel(s.picture, 29, 10), kBlack);
        QCOMPARE(pixel(s.picture, 30, 10), kBlack);
        QCOMPARE(pixel(s.picture, 28, 10), kWhite);
        QCOMPARE(pixel(s.picture, 31, 10), kWhite);
    }

    void ellipseStaysInItsBox_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::newRow("1 px") << 1;
        QTest::newRow("2 px") << 2;
        QTest::newRow("3 px") << 3;
    }

    void ellipseStaysInItsBox()
    {
        QFETCH(int, penWidth);
        Surface s;
        s.canvas.Pen.Width = penWidth;
        s.canvas.Pen.Color = clRed;
        s.canvas.Brush.Color = clBlue;
        s.canvas.Ellipse(23, 23, 37, 37); // a 14 x 14 box around (30, 30)
        // The same for all three pens: a wider outline takes its room from the inside, not from
        // around the box. Both colours differ from white, so anything outside the box would show.
        QCOMPARE(s.painted(), QRect(23, 23, 14, 14));
        QCOMPARE(pixel(s.picture, 30, 30), kBlue); // filled with the brush
        QCOMPARE(pixel(s.picture, 30, 23), kRed);
        QCOMPARE(pixel(s.picture, 23, 30), kRed);
        QCOMPARE(pixel(s.picture, 23, 23), kWhite); // a round outline leaves the corners
    }

    // Where the outline of a round mark crosses the middle row and column it is as wide as the
    // pen, inside the box and touching its edges, the brush between: a pen centred half a pixel
    // off shows here.
    void ellipseOutlineIsAsWideAsThePen_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("penPixels");
        QTest::addColumn<int>("brushPixels");
        // The last two numbers are fixed expectations for the exact shape, not worked out in the
        // test, so a change of even one pixel in the outline fails. Here 40 + 124 = 164 of the 196
        // pixels in the box are painted, and the other 32 lie outside the curve.
        QTest::newRow("1 px, a 14 x 14 mark") << 1 << QRect(23, 23, 14, 14) << 40 << 124;
        QTest::newRow("2 px, a 14 x 14 mark") << 2 << QRect(23, 23, 14, 14) << 84 << 88;
        QTest::newRow("3 px, a 14 x 14 mark") << 3 << QRect(23, 23, 14, 14) << 112 << 60;
        QTest::newRow("2 px, large") << 2 << QRect(5, 5, 40, 30) << 212 << 772;
        QTest::newRow("3 px, large") << 3 << QRect(5, 5, 40, 30) << 296 << 680;
    }

    void ellipseOutlineIsAsWideAsThePen()
    {
        QFETCH(int, penWidth);
        QFETCH(QRect, box);
        Surface s;
        s.canvas.Pen.Width = penWidth;
        s.canvas.Pen.Color = clRed;
        s.canvas.Brush.Color = clBlue;
        s.canvas.Ellipse(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        s.canvas.endPaint();
        // The colours met along a line through the box, as runs: "pen2 brush10 pen2".
        const auto runs = [&](QPoint from, QPoint step, int count) {
            // Walks count pixels from the given point, one step at a time, and notes a run's
            // colour and length whenever the colour changes.
            QStringList out;
            QColor last;
            int length = 0;
            const auto close = [&] {
                out << QString(last == kRed    ? "pen"
                               : last == kBlue ? "brush"
                                               : "other") +
                           QString::number(length);
            };
            for (int k = 0; k < count; ++k) {
                const QColor c = pixel(s.picture, from.x() + k * step.x(), from.y() + k * step.y());
                // At k = 0 there is no earlier pixel to compare with, so no run can end there.
                if (k > 0 && c != last) {
                    close();
                    length = 0;
                }
                last = c;
                ++length;
            }
            // No change of colour follows the last run, so it is closed here or it would be
            // missing.
            close();
            return out.join(' ');
        };
        const auto expected = [&](int across) {
            // Both %1 take the pen's width and %2 what is left between: pen 3 in a box 40 across
            // gives "pen3 brush34 pen3".
            return QString("pen%1 brush%2 pen%1").arg(penWidth).arg(across - 2 * penWidth);
        };
        // In a box of even size this is the upper left of the middle pixels: columns 23 to 36 give
        // 29.
        const QPoint middle = box.center();
        QCOMPARE(runs(QPoint(box.left(), middle.y()), QPoint(1, 0), box.width()),
                 expected(box.width()));
        QCOMPARE(runs(QPoint(middle.x(), box.top()), QPoint(0, 1), box.height()),
                 expected(box.height()));
        // And all round, in plain numbers: as many pixels of the pen and of the brush.
        QFETCH(int, penPixels);
        QFETCH(int, brushPixels);
        // The runs test only one row and one column; the counts also catch a curve that is wrong
        // in between.
        QCOMPARE(countPixels(s.picture, kRed, box), penPixels);
        QCOMPARE(countPixels(s.picture, kBlue, box), brushPixels);
    }

    // Ellipses repeat, in turns of colour: at every place each shows exactly what a fresh canvas
    // draws there first, also partly off the picture; nothing of the last pen or brush stays.
    void aRepeatedEllipseIsTheOneDrawnInItsPlace_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1 px, a 14 x 14 mark") << 1 << QSize(14, 14);
        QTest::newRow("2 px, a 14 x 14 mark") << 2 << QSize(14, 14);
        QTest::newRow("2 px, wide and flat") << 2 << QSize(23, 6);
        QTest::newRow("3 px, odd") << 3 << QSize(13, 17);
        // Has no room for the brush inside its outline, so it tests the smallest mark on its own.
        QTest::newRow("1 px, a dot") << 1 << QSize(2, 2);
    }

    void aRepeatedEllipseIsTheOneDrawnInItsPlace()
    {
        QFETCH(int, penWidth);
        QFETCH(QSize, size);
        Surface s;
        s.canvas.Pen.Width = penWidth;
        // Both steps are odd, so y and x change between odd and even each time: the pen changes
        // colour from row to row and the brush from place to place. The places run from 5 pixels
        // off the top left to marks that reach past the right and bottom edges.
        for (int y = -5; y < 50; y += 7)
            for (int x = -5; x < 50; x += 3) {
                // In C++ -5 % 2 is -1, which still counts as true, so odd places off the picture
                // are treated like the other odd ones.
                const TColor pen = y % 2 ? clRed : clBlack, brush = x % 2 ? clBlue : clWhite;
                s.canvas.Pen.Color = pen;
                s.canvas.Brush.Color = brush;
                // Clears only the picture. The canvas is the same one through all places, with
                // whatever it holds from the ellipses before, and that is what the comparison puts
                // to the test.
                s.picture.fill(Qt::white);
                s.canvas.Ellipse(x, y, x + size.width(), y + size.height());
                s.canvas.endPaint();
                // A new canvas for each place, which has drawn nothing before and so has nothing
                // to carry over.
                Surface first;
                first.canvas.Pen.Width = penWidth;
                first.canvas.Pen.Color = pen;
                first.canvas.Brush.Color = brush;
                first.canvas.Ellipse(x, y, x + size.width(), y + size.height());
                first.canvas.endPaint();
                QVERIFY2(s.picture == first.picture,
                         qPrintable(QString("at %1, %2").arg(x).arg(y)));
            }
    }

    void ellipseCoversWhatLiesUnderIt()
    {
        Surface s;
        s.canvas.Pen.Color = clBlue;
        // Puts blue under the middle of the ellipse, at columns 25 to 34. The brush is still the
        // white a canvas starts with, so white at (30, 30) means that the inside was painted over
        // and not left open.
        s.canvas.MoveTo(25, 30);
        s.canvas.LineTo(35, 30);
        s.canvas.Ellipse(23, 23, 37, 37);
        QCOMPARE(pixel(s.picture, 30, 30), kWhite);
    }

    void textStandsOnItsCellFilledWithTheBrush()
    {
        Surface s;
        s.canvas.Font.Size = 10;
        s.canvas.Font.Color = clBlue;
        // A brush other than white makes the whole cell visible to paintedIn; with a white one
        // only the glyph would be found and the size and corner checks would fail.
        s.canvas.Brush.Color = clRed;
        s.canvas.TextOut(12, 11, "X");
        const QRect r = s.painted();
        QCOMPARE(r.topLeft(), QPoint(12, 11));
        // The cell is as tall as Qt's own metrics say the substitute's text is: 10 pt at 96 dpi.
        QFont substitute("Liberation Sans");
        // 10 pt at 96 dpi is 10 * 96 / 72 = 13.3 pixels, rounded to 13.
        substitute.setPixelSize(13);
        QCOMPARE(r.height(), QFontMetrics(substitute).height());
        QVERIFY(countPixels(s.picture, kBlue, r) > 8);
        QVERIFY(countPixels(s.picture, kRed, r) > 8);
        // Not antialiased: only the brush and the font colour in the cell.
        QCOMPARE(countPixels(s.picture, kBlue, r) + countPixels(s.picture, kRed, r),
                 r.width() * r.height());
    }

    void everyDrawingMarksThePictureChanged()
    {
        Surface s;
        s.canvas.MoveTo(1, 1);
        // MoveTo only sets where the next line starts and paints nothing, so it must not report a
        // change.
        QCOMPARE(s.changes, 0);
        s.canvas.LineTo(5, 5);
        s.canvas.Rectangle(1, 1, 9, 9);
        s.canvas.Ellipse(1, 1, 9, 9);
        s.canvas.TextOut(1, 1, "O");
        // One report for each of the four calls, not one for each stroke or fill within a call.
        QCOMPARE(s.changes, 4);
    }

    void touchedRectangleHoldsAllThatWasPainted_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<QRect>("box"); // the call's points, or its box
        QTest::newRow("line") << "line" << 1 << QRect(QPoint(10, 5), QPoint(40, 5));
        // The second point lies above the first, so this QRect has a negative height and serves
        // only to carry the two points.
        QTest::newRow("wide rising line") << "line" << 3 << QRect(QPoint(10, 40), QPoint(30, 20));
        // Starts left of the picture, and its width of 4 round row 58 reaches past the last row,
        // 59.
        QTest::newRow("wide line off the edge")
            << "line" << 4 << QRect(QPoint(-10, 58), QPoint(30, 58));
        QTest::newRow("rectangle") << "rectangle" << 1 << QRect(5, 5, 30, 20);
        QTest::newRow("wide rectangle") << "rectangle" << 3 << QRect(5, 5, 30, 20);
        QTest::newRow("wide ellipse") << "ellipse" << 2 << QRect(38, 38, 14, 14);
        // Only the top left is used for text; its size comes from the font.
        QTest::newRow("text") << "text" << 1 << QRect(12, 11, 0, 0);
        QTest::newRow("rectangle past the corner") << "rectangle" << 1 << QRect(50, 50, 30, 30);
        // Round ends reach half the pen's width past the line's points, in every direction.
        const std::pair<const char*, QPoint> ends[] = {
            {"right", {45, 30}}, {"down", {30, 45}},       {"left", {15, 30}},
            {"up", {30, 15}},    {"down right", {42, 42}}, {"down left, steep", {25, 44}},
        };
        // Seven widths in six directions, odd and even, because the two round differently about
        // the middle of the line.
        for (int width = 2; width <= 8; ++width)
            for (const auto& [direction, end] : ends)
                QTest::addRow("%d px line, %s", width, direction)
                    << "line" << width << QRect(QPoint(30, 30), end);
    }

    // What reaches the screen is only what the call reports: all it painted, and little more.
    void touchedRectangleHoldsAllThatWasPainted()
    {
        QFETCH(QString, call);
        QFETCH(int, penWidth);
        QFETCH(QRect, box);
        TouchedSurface s;
        s.canvas.Pen.Width = penWidth;
        // The text's cell and the insides of the shapes have to show as painted. In white they
        // would be missed, and the text's report would seem far too large.
        s.canvas.Brush.Color = clRed;
        if (call == "line") {
            s.canvas.MoveTo(box.left(), box.top());
            // Here the rectangle stands for two points, so right() and bottom() give the end point
            // itself. The two shapes below take it as a real box and add its width and height.
            s.canvas.LineTo(box.right(), box.bottom());
        } else if (call == "rectangle") {
            s.canvas.Rectangle(box.left(), box.top(), box.left() + box.width(),
                               box.top() + box.height());
        } else if (call == "ellipse") {
            s.canvas.Ellipse(box.left(), box.top(), box.left() + box.width(),
                             box.top() + box.height());
        } else {
            s.canvas.Font.Size = 10;
            s.canvas.TextOut(box.left(), box.top(), "X");
        }
        s.canvas.endPaint();
        const QRect painted = paintedIn(s.picture);
        QVERIFY(!painted.isEmpty());
        // A pixel painted outside the reported rectangle would not reach the screen.
        QVERIFY2(s.touched.contains(painted), qPrintable(QString("painted %1,%2 %3x%4 outside")
                                                             .arg(painted.x())
                                                             .arg(painted.y())
                                                             .arg(painted.width())
                                                             .arg(painted.height())));
        // The report is cut to the picture: a rectangle from 50 to 80 may report no further than
        // 59.
        QVERIFY(s.picture.rect().contains(s.touched));
        // Bounds the report from the other side: a 3 px pen may report at most 4 pixels more on
        // each side. Reporting the whole picture each time would pass the checks above but not
        // this one.
        const int slack = penWidth + 1;
        QVERIFY(painted.adjusted(-slack, -slack, slack, slack).contains(s.touched));
    }

    // Drawing keeps its painter open; the picture still holds every call at once.
    void pictureHoldsEachCallAsItReturns()
    {
        Surface s;
        s.canvas.Brush.Color = clRed;
        s.canvas.Rectangle(0, 0, 10, 10);
        // Copied between two calls, without endPaint. The copy must already hold the first
        // rectangle, and the second must not find its way into it.
        const QImage before = s.picture;
        s.canvas.Rectangle(20, 20, 30, 30);
        QCOMPARE(pixel(before, 5, 5), kRed);
        QCOMPARE(pixel(before, 25, 25), kWhite);
        QCOMPARE(pixel(s.picture, 25, 25), kRed);
        s.canvas.endPaint();
        // Drawn after endPaint with no tool set again, so the red brush and the black pen must
        // carry over to the canvas's next painter.
        s.canvas.Rectangle(40, 40, 50, 50);
        QCOMPARE(pixel(s.picture, 45, 45), kRed); // tools kept across painters
        QCOMPARE(pixel(s.picture, 40, 45), kBlack);
    }

    // Text draws its glyphs in the font's colour; the next outline is in the pen's again.
    void outlineAfterTextIsInThePen()
    {
        Surface s;
        // Drawn before the text, so the black pen has already been in use once. The pen is not set
        // again before the next rectangle, and a canvas that trusts its own record of it would
        // draw that outline in the text's blue.
        s.canvas.Rectangle(45, 1, 55, 11);
        s.canvas.Font.Color = clBlue;
        s.canvas.TextOut(1, 1, "X");
        s.canvas.Rectangle(30, 30, 40, 40);
        QCOMPARE(pixel(s.picture, 30, 35), kBlack);
        s.canvas.Pen.Color = clRed;
        s.canvas.MoveTo(30, 50);
        s.canvas.LineTo(40, 50);
        QCOMPARE(pixel(s.picture, 35, 50), kRed);
        s.canvas.Font.Color = clRed;
        s.canvas.Font.Size = 14;
        // Lies below the first X. Each copied piece holds one of the two texts and stops at column
        // 28, clear of the rectangles and the line, which begin at column 30 or later. The brush
        // is white, so only the glyphs' heights are compared.
        s.canvas.TextOut(1, 30, "X");
        QVERIFY(paintedIn(s.picture.copy(0, 30, 29, 30)).height() >
                paintedIn(s.picture.copy(0, 0, 29, 29)).height()); // in the larger size
    }

    // The canvas keeps one painter and sets on it only the tools that changed since the last
    // call: after any sequence of changes, each call draws what a fresh canvas given the same
    // tools draws.
    void eachCallDrawsWithTheToolsAsTheyAreNow_data()
    {
        QTest::addColumn<QString>("steps");
        // Each "alone" row changes one kind of tool between calls, so an update that is missed
        // cannot be hidden by another. The width goes up and down again, as a canvas that only
        // ever widened its pen would pass a rising row.
        QTest::newRow("pen width alone, lines")
            << "line; pen width 3; line; pen width 2; line; pen width 1; line";
        QTest::newRow("pen width alone, ellipses")
            << "pen width 2; ellipse; pen width 3; ellipse; pen width 1; ellipse";
        QTest::newRow("pen width alone, rectangles")
            << "pen width 3; rectangle; pen width 2; rectangle; pen width 1; rectangle; "
               "pen width 3; rectangle";
        QTest::newRow("pen colour alone")
            << "pen red; line; pen blue; line; pen width 2; ellipse; pen red; ellipse; "
               "rectangle";
        QTest::newRow("brush colour alone")
            << "brush red; ellipse; brush blue; ellipse; pen width 2; rectangle; brush red; "
               "rectangle; pen width 1; brush blue; rectangle; ellipse";
        // Text uses the font's colour, so the line after it depends on the pen being put back
        // although the pen itself did not change.
        QTest::newRow("text between lines")
            << "pen red; line; font colour blue; text; line; pen width 3; text; line";
        QTest::newRow("text between ellipses and rectangles")
            << "brush blue; pen width 2; ellipse; text; ellipse; brush red; text; rectangle";
        QTest::newRow("text between wide lines of one colour")
            << "pen width 3; line; text; pen width 1; line; text; pen width 3; line";
        QTest::newRow("font size alone") << "text; font size 14; text; font size 8; text";
        QTest::newRow("font height alone")
            << "font height 11; text; font height 20; text; font height 0; text";
        // The style steps toggle: the four texts are plain, bold, bold italic, and italic alone
        // after the second "font bold".
        QTest::newRow("font style alone") << "text; font bold; text; font italic; text; font "
                                             "bold; text";
        QTest::newRow("font face alone")
            << "text; font face Tempus Sans ITC; text; font face MS Sans Serif; text";
        // The last step makes the brush as blue as the font, so the last text must come out as a
        // plain blue cell; an old brush or font colour would show in it.
        QTest::newRow("font colour alone")
            << "font colour red; text; font colour blue; text; brush blue; text";
    }

    void eachCallDrawsWithTheToolsAsTheyAreNow()
    {
        QFETCH(QString, steps);
        // Holds 4 x 4 squares of 50 pixels, so a row of steps may have at most 16 drawing calls;
        // more would fall below the picture, where both pictures stay alike and nothing is tested.
        QImage picture(200, 200, QImage::Format_RGB32), expected(200, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        expected.fill(Qt::white);
        TCanvas canvas(picture, [] {});
        Tools tools;
        int calls = 0;
        for (const QString& step : steps.split("; ")) {
            if (changeTool(tools, step))
                continue;
            // All three tools are assigned before each call, changed or not, so finding out what
            // differs from the last call is left to the canvas.
            canvas.Pen = tools.pen;
            canvas.Brush = tools.brush;
            canvas.Font = tools.font;
            // Squares fill from left to right, then down: the fifth call, with calls at 4, goes to
            // (0, 50). No call paints over another, so an earlier mistake cannot be covered.
            const int x = 50 * (calls % 4), y = 50 * (calls / 4);
            ++calls;
            draw(canvas, step, x, y); // the painter stays open, as between a game's calls
            {
                // Lives for this one call only, so it can bring nothing over from earlier ones,
                // while the picture it draws on collects all calls.
                TCanvas fresh(expected, [] {});
                fresh.Pen = tools.pen;
                fresh.Brush = tools.brush;
                fresh.Font = tools.font;
                draw(fresh, step, x, y);
            }
            // The whole pictures are compared after each call, so the message names the step at
            // which they first differ. calls has already been raised, so it counts from 1.
            QVERIFY2(picture == expected, qPrintable(QString("call %1, %2").arg(calls).arg(step)));
        }
    }

    void namedColoursArePure()
    {
        QCOMPARE(toQColor(clRed), kRed);
        QCOMPARE(toQColor(clBlue), kBlue);
        QCOMPARE(toQColor(clWhite), kWhite);
        QCOMPARE(toQColor(clBlack), kBlack);
        // These two have no fixed value: they follow the application's palette, and a change of
        // palette changes them with it.
        QCOMPARE(toQColor(clBtnFace), QApplication::palette().color(QPalette::Button));
        QCOMPARE(toQColor(clWindowText), QApplication::palette().color(QPalette::WindowText));
    }
};

GAME_TEST_MAIN(CanvasTest)
#include "tst_canvas.moc"
