#include "image.h"

#include "platform/qt_conversions.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent), TControl(this)
{
    setFocusPolicy(Qt::NoFocus);
}

TCanvas* TImage::Canvas()
{
    if (!m_canvas) {
        m_picture = QImage(size(), QImage::Format_RGB32);
        m_picture.fill(Qt::white);
        m_canvas = std::make_unique<TCanvas>(m_picture, [this](const QRect& touched) {
            // One rectangle round all that changed: a region of many small ones would reach the
            // screen piece by piece. A call inside what is already due asks for nothing new.
            const QRect grown = m_touched | touched;
            if (grown == m_touched)
                return;
            m_touched = grown;
            update(onScreen(m_touched));
        });
        update(); // the whole picture is new, white where nothing is drawn yet
    }
    return m_canvas.get();
}

const QImage* TImage::Picture() const
{
    if (!m_canvas)
        return nullptr;
    m_canvas->EndPaint();
    return &m_picture;
}

void TImage::SetProperty(PropertyReader& r)
{
    if (r.key().text == "OnMouseDown")
        OnMouseDown = r.mouseEvent();
    else
        TControl::SetProperty(r);
}

namespace {

// Each picture pixel covers the same whole number of device pixels: the largest that the control
// holds at its device pixel ratio (the ratio itself wherever the screen's scale is whole).
int zoomFor(qreal ratio)
{
    return std::max(1, int(std::floor(ratio + 1e-6)));
}

// The picture starts on the first whole device pixel of the control, given the control's
// top-left corner in device pixels.
QPointF pictureOrigin(QPointF controlCorner)
{
    return {std::ceil(controlCorner.x() - 1e-6), std::ceil(controlCorner.y() - 1e-6)};
}

} // namespace

void TImage::paintEvent(QPaintEvent*)
{
    if (!m_canvas)
        return;
    m_canvas->EndPaint();
    m_touched = QRect();
    QPainter p(this);
    const QTransform toDevice = p.deviceTransform();
    const int zoom = zoomFor(devicePixelRatioF());
    const QPointF origin = pictureOrigin(toDevice.map(QPointF(0, 0)));
    // Drawn in device pixels: picture pixel (x, y) covers zoom x zoom of them, never a blend.
    p.setWorldTransform(QTransform(zoom, 0, 0, zoom, origin.x(), origin.y()) * toDevice.inverted());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPointF(0, 0), m_picture);
}

QRect TImage::onScreen(const QRect& picture) const
{
    const qreal ratio = devicePixelRatioF();
    const int zoom = zoomFor(ratio);
    const QPointF corner = mapTo(window(), QPointF(0, 0)) * ratio;
    const QPointF origin = pictureOrigin(corner) - corner;
    return QRectF((origin + QPointF(picture.topLeft()) * zoom) / ratio,
                  QSizeF(picture.size()) * zoom / ratio)
        .toAlignedRect();
}

QPoint TImage::pictureAt(QPointF windowPosition) const
{
    const qreal ratio = devicePixelRatioF();
    const int zoom = zoomFor(ratio);
    const QPointF origin = pictureOrigin(mapTo(window(), QPointF(0, 0)) * ratio);
    const QPointF device = windowPosition * ratio - origin;
    return {int(std::floor(device.x() / zoom + 1e-6)), int(std::floor(device.y() / zoom + 1e-6))};
}

bool TImage::takePress(const QMouseEvent* event, QPointF windowPosition)
{
    const qreal ratio = devicePixelRatioF();
    const QPointF device = windowPosition * ratio;
    const QPointF corner = mapTo(window(), QPointF(0, 0)) * ratio;
    const QPointF end = corner + QPointF(width(), height()) * ratio;
    if (device.x() < corner.x() || device.y() < corner.y() || device.x() >= end.x() ||
        device.y() >= end.y())
        return false;
    if (!OnMouseDown)
        return true;
    const QPoint at = pictureAt(windowPosition);
    OnMouseDown(this, mouseButtonOf(event), pressShiftStateOf(event), at.x(), at.y());
    return true;
}

// A press that Qt's rounding brought here from beside the control is its parent's.
void TImage::mousePressEvent(QMouseEvent* event)
{
    if (!takePress(event, exactWindowPosition(this, event)))
        event->ignore();
}

// Qt reports the second press of a double click only as a double click.
void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}
