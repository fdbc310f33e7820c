// Run once a screen scale (QT_SCALE_FACTOR from the test's entry): the picture on the screen and
// the presses on it, at whole and at fractional device pixel ratios.

#include "platform/form.h"
#include "platform/qt_conversions.h"
#include "platform/tests/testkit.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// An image at an odd place, so that at fractional ratios its corner falls inside a device pixel.
constexpr QSize kSize(61, 41);

const char* const kForm = R"(
Form1: TForm1
  Left 0  Top 0  Width 120  Height 100
  Caption "Form1"
  Font "MS Sans Serif" 11px
  TextHeight 13
  Image1: TImage
    Left 15  Top 13  Width 61  Height 41
    OnMouseDown Image1MouseDown
)";

class TScaledForm : public TForm {
public:
    TImage* Image1 = nullptr;
    std::vector<QPoint> presses;

    void Image1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
    {
        presses.emplace_back(x, y);
    }

protected:
    void Publish(TPublished& p) override
    {
        p.Field("Image1", Image1);
        p.Method("Image1MouseDown", this, &TScaledForm::Image1MouseDown);
    }
};

// How a press reaches a widget: through the window system; as Qt 6.4 hands it on, its position
// rounded to a whole logical pixel before the widget is picked and only the scene position
// exact; as later Qt hands it on, exact; as an event made for the widget itself, as Qt Test
// makes them, whose scene position is the widget's own position.
enum class Delivery { WindowSystem, Rounded, Exact, MadeForTheWidget };

// The form with a 1-px grid every 10 px and a 3-px blue stripe on its image.
struct Fixture {
    TScaledForm window;
    TImage* image = nullptr;
    std::vector<QPoint>& presses = window.presses;

    Fixture()
    {
        window.loadText("scaled.form", kForm);
        image = window.Image1;
        TCanvas* c = image->Canvas();
        for (int i = 0; i <= 60; i += 10) {
            c->MoveTo(i, 0);
            c->LineTo(i, 41);
            c->MoveTo(0, i);
            c->LineTo(61, i);
        }
        c->Pen.Color = clBlue;
        for (int x = 31; x < 34; ++x) {
            c->MoveTo(x, 1);
            c->LineTo(x, 40);
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        if (zoom() == 0)
            qFatal("no place worked out for the picture at scale %g", ratio());
    }

    qreal ratio() const { return window.devicePixelRatioF(); }
    int zoom() const { return placeOfAnImageAt15And13(ratio()).zoom; }
    QPoint origin() const { return placeOfAnImageAt15And13(ratio()).origin; }

    // Presses the device pixel (x, y) of the window as the window system reports it.
    QPoint pressDevicePixel(int x, int y)
    {
        presses.clear();
        clickDevicePixel(&window, QPoint(x, y));
        return pressed();
    }

    // The same press handed to a widget in each of the shapes that Qt gives it, whichever this
    // release makes, so that every release is checked against all of them.
    QPoint press(Delivery how, QPoint device)
    {
        if (how == Delivery::WindowSystem)
            return pressDevicePixel(device.x(), device.y());
        const QPointF exact = QPointF(device) / ratio();
        const QPointF at = how == Delivery::Rounded ? QPointF(exact.toPoint()) : exact;
        const QPointF corner = image->mapTo(&window, QPointF(0, 0));
        const bool onImage = at.x() >= corner.x() && at.y() >= corner.y() &&
                             at.x() < corner.x() + image->width() &&
                             at.y() < corner.y() + image->height();
        QWidget* to = onImage ? static_cast<QWidget*>(image) : &window;
        const QPointF local = to->mapFrom(&window, at);
        const QPointF global = to->mapToGlobal(local);
        QMouseEvent event = how == Delivery::MadeForTheWidget
                                ? QMouseEvent(QEvent::MouseButtonPress, local, global,
                                              Qt::LeftButton, Qt::LeftButton, {})
                                : QMouseEvent(QEvent::MouseButtonPress, local, exact, global,
                                              Qt::LeftButton, Qt::LeftButton, {});
        presses.clear();
        QApplication::sendEvent(to, &event);
        return pressed();
    }

    QPoint pressed() const { return presses.size() == 1 ? presses.front() : QPoint(-100, -100); }
};

} // namespace

class ScaledImageTest : public QObject {
    Q_OBJECT

    static std::vector<std::pair<const char*, Delivery>> deliveries()
    {
        return {{"from the window system", Delivery::WindowSystem},
                {"rounded", Delivery::Rounded},
                {"exact", Delivery::Exact},
                {"made for the widget", Delivery::MadeForTheWidget}};
    }

private slots:
    // Every device pixel over the picture shows the colour of the one picture pixel under it:
    // squares of zoom x zoom whole device pixels, no blend, no line wider than its neighbours.
    void everyPicturePixelIsAWholeSquareOfDevicePixels()
    {
        Fixture f;
        qInfo("device pixel ratio %g, zoom %d", f.ratio(), f.zoom());
        const double asked = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        QVERIFY(std::abs(f.ratio() - asked) < 1e-9);
        // The window as Qt paints it into its backing store, in device pixels.
        const QImage screen = f.window.grab().toImage();
        QVERIFY(!screen.isNull());
        const QImage& picture = *f.image->Picture();
        const QPoint o = f.origin();
        int wrong = 0;
        for (int y = 0; y < picture.height() * f.zoom(); ++y)
            for (int x = 0; x < picture.width() * f.zoom(); ++x)
                if (screen.pixel(o.x() + x, o.y() + y) != picture.pixel(x / f.zoom(), y / f.zoom()))
                    ++wrong;
        QCOMPARE(wrong, 0);
        // Beyond the picture the window's colour shows, and nothing of the picture leaks before it.
        const QRgb face = toQColor(clBtnFace).rgb();
        QCOMPARE(screen.pixel(o.x() - 1, o.y() + 5), face);
        QCOMPARE(screen.pixel(o.x() + 5, o.y() - 1), face);
    }

    void aPressIsThePicturePixelUnderTheDevicePixel_data()
    {
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<QPoint>("pixel");
        const std::pair<const char*, QPoint> pixels[] = {
            {"the first", QPoint(0, 0)},           {"a grid line", QPoint(10, 20)},
            {"just before a line", QPoint(29, 9)}, {"just after a line", QPoint(31, 11)},
            {"the last", QPoint(60, 40)},
        };
        for (const auto& [how, delivery] : deliveries())
            for (const auto& [name, pixel] : pixels)
                QTest::addRow("%s, %s", name, how) << delivery << pixel;
    }

    // Each device pixel that a picture pixel covers, its first and its last, gives that pixel.
    void aPressIsThePicturePixelUnderTheDevicePixel()
    {
        QFETCH(Delivery, delivery);
        QFETCH(QPoint, pixel);
        Fixture f;
        const QPoint first = f.origin() + pixel * f.zoom();
        const QPoint last = first + QPoint(f.zoom() - 1, f.zoom() - 1);
        QCOMPARE(f.press(delivery, first), pixel);
        QCOMPARE(f.press(delivery, last), pixel);
        if (pixel.x() + 1 < kSize.width())
            QCOMPARE(f.press(delivery, QPoint(last.x() + 1, first.y())), pixel + QPoint(1, 0));
        if (pixel.y() + 1 < kSize.height())
            QCOMPARE(f.press(delivery, QPoint(first.x(), last.y() + 1)), pixel + QPoint(0, 1));
    }

    void aPressBesideThePictureIsNoPressOnIt_data()
    {
        QTest::addColumn<Delivery>("delivery");
        for (const auto& [how, delivery] : deliveries())
            QTest::newRow(how) << delivery;
    }

    // The device pixels before the picture's first belong to the window around it.
    void aPressBesideThePictureIsNoPressOnIt()
    {
        QFETCH(Delivery, delivery);
        Fixture f;
        const QPoint first = f.origin();
        QCOMPARE(f.press(delivery, first - QPoint(1, -3)), QPoint(-100, -100));
        QCOMPARE(f.press(delivery, first - QPoint(-3, 1)), QPoint(-100, -100));
    }

    // The device pixel just past the image's right edge, and the one just past its bottom edge,
    // belong to the window around it.
    void aPressPastTheImagesEdgeIsNoPressOnIt_data()
    {
        QTest::addColumn<Delivery>("delivery");
        for (const auto& [how, delivery] : deliveries())
            QTest::newRow(how) << delivery;
    }

    void aPressPastTheImagesEdgeIsNoPressOnIt()
    {
        QFETCH(Delivery, delivery);
        Fixture f;
        // The image ends at (15 + 61, 13 + 41) = (76, 54) logical pixels: by hand, the first
        // device pixel wholly past that edge at each scale.
        const std::pair<qreal, QPoint> pastTheEdge[] = {
            {1, {76, 54}}, {1.25, {95, 68}}, {1.5, {114, 81}}, {1.75, {133, 95}}, {2, {152, 108}},
        };
        QPoint past;
        for (const auto& [scale, device] : pastTheEdge)
            if (std::abs(scale - f.ratio()) < 1e-9)
                past = device;
        QVERIFY(!past.isNull());
        const QPoint inside = f.origin() + QPoint(5, 5) * f.zoom();
        QCOMPARE(f.press(delivery, QPoint(past.x() - 1, inside.y())).y(), 5);
        QCOMPARE(f.press(delivery, QPoint(past.x(), inside.y())), QPoint(-100, -100));
        QCOMPARE(f.press(delivery, QPoint(inside.x(), past.y() - 1)).x(), 5);
        QCOMPARE(f.press(delivery, QPoint(inside.x(), past.y())), QPoint(-100, -100));
    }

    // Cells that are not square, on a picture larger than their grid: a press is the cell under
    // it, or none past the grid's last row or column, while the program's handler has the press
    // all the same; a tool finds each cell where it shows.
    void aPressIsTheCellUnderItOrNoneBeyondTheGrid_data()
    {
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("cell"); // (column, row); (-1, -1) for none
        const std::tuple<const char*, QPoint, QPoint> cases[] = {
            {"the first cell", {0, 0}, {0, 0}},
            {"a cell's last pixel", {19, 9}, {0, 0}},
            {"the next cell each way", {20, 10}, {1, 1}},
            {"the last cell's last pixel", {59, 29}, {2, 2}},
            {"past the last column", {60, 5}, {-1, -1}},
            {"past the last row", {5, 30}, {-1, -1}},
            {"past both", {60, 40}, {-1, -1}},
        };
        for (const auto& [how, delivery] : deliveries())
            for (const auto& [name, pixel, cell] : cases)
                QTest::addRow("%s, %s", name, how) << delivery << pixel << cell;
    }

    void aPressIsTheCellUnderItOrNoneBeyondTheGrid()
    {
        QFETCH(Delivery, delivery);
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, cell);
        Fixture f;
        f.image->SetCells(3, 3, 20, 10, [](int, int) { return std::string("empty"); });
        std::vector<QPoint> cells;
        QObject::connect(f.image, &TImage::cellPressed, f.image,
                         [&cells](int row, int column) { cells.emplace_back(column, row); });
        QCOMPARE(f.press(delivery, f.origin() + pixel * f.zoom()), pixel);
        QCOMPARE(cells, cell.x() < 0 ? std::vector<QPoint>{} : std::vector<QPoint>{cell});
        if (cell.x() < 0)
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.image);
        QAccessibleInterface* found = table->tableInterface()->cellAt(cell.y(), cell.x());
        const QRect shown = found->rect();
        QCOMPARE(table->childAt(shown.center().x(), shown.center().y()), found);
    }

    // What drawing touches is repainted on every device pixel that shows it, and no more.
    void drawingRepaintsTheDevicePixelsItTouched()
    {
        Fixture f;
        // The whole image painted first: what was due since the window showed is then done.
        QVERIFY(repaintedWhole(f.image));
        PaintSpy spy(f.image);
        f.image->Canvas()->Rectangle(41, 21, 46, 26);
        QTRY_VERIFY(!spy.painted.isEmpty());
        for (int y = 21 * f.zoom(); y < 26 * f.zoom(); ++y)
            for (int x = 41 * f.zoom(); x < 46 * f.zoom(); ++x) {
                // The device pixel's centre, in the image's logical coordinates.
                const QPointF at =
                    (QPointF(f.origin() + QPoint(x, y)) + QPointF(0.5, 0.5)) / f.ratio() -
                    QPointF(f.image->pos());
                const QPoint logical(int(std::floor(at.x())), int(std::floor(at.y())));
                QVERIFY2(spy.painted.contains(logical), qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        QVERIFY(spy.painted.boundingRect().width() < 10);
        QCOMPARE(f.window.grab().toImage().pixel(f.origin() + QPoint(41, 21) * f.zoom()),
                 qRgb(0, 0, 255));
    }
};

GAME_TEST_MAIN(ScaledImageTest)
#include "tst_scaled_image.moc"
