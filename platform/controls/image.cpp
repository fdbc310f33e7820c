#include "platform/controls/image.h"

#include "platform/qt_conversions.h"

#include <QApplication>
#include <QKeyEvent>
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
            emit cellsChanged(touched);
        });
        update(); // the whole picture is new, white where nothing is drawn yet
    }
    return m_canvas.get();
}

const QImage* TImage::Picture() const
{
    if (!m_canvas)
        return nullptr;
    m_canvas->endPaint();
    return &m_picture;
}

void TImage::SetCells(int rows, int columns, int cellWidth, int cellHeight,
                      std::function<std::string(int row, int column)> describe)
{
    m_cells = std::make_shared<ImageCells>();
    m_cells->rows = rows;
    m_cells->columns = columns;
    m_cells->cellWidth = cellWidth;
    m_cells->cellHeight = cellHeight;
    m_cells->describe = std::move(describe);
    emit cellsChanged(rect());
}

void TImage::SetCellsNote(std::function<std::string()> note)
{
    if (m_cells)
        m_cells->note = std::move(note);
}

void TImage::SetCellsGlance(std::function<std::string(int glance, int row, int column)> glance)
{
    if (m_cells)
        m_cells->glance = std::move(glance);
}

const ImageCells* TImage::cells() const
{
    return m_cells.get();
}

void TImage::setProperty(PropertyReader& r)
{
    if (r.key().text == "OnMouseDown")
        OnMouseDown = r.mouseEvent();
    else
        TControl::setProperty(r);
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
    m_canvas->endPaint();
    m_touched = QRect();
    QPainter p(this);
    const QTransform toDevice = p.deviceTransform();
    const int zoom = zoomFor(devicePixelRatioF());
    const QPointF origin = pictureOrigin(toDevice.map(QPointF(0, 0)));
    // Drawn in device pixels: picture pixel (x, y) covers zoom x zoom of them, never a blend.
    p.setWorldTransform(QTransform(zoom, 0, 0, zoom, origin.x(), origin.y()) * toDevice.inverted());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPointF(0, 0), m_picture);
    if (cursorShown()) {
        p.setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()) *
                            toDevice.inverted());
        drawCursor(p, zoom);
    }
}

// A band of the desktop's highlight colour round the inside of the cell, and within it a line of
// the colour that the desktop sets on the highlight: one of the two stands out on any picture.
void TImage::drawCursor(QPainter& p, int zoom) const
{
    const QRect cell = cursorCell();
    if (cell.isEmpty())
        return;
    const QRect outer(cell.topLeft() * zoom, cell.size() * zoom);
    const auto frame = [&p](const QRect& r, int width, const QColor& colour) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
        p.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
        p.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
        p.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
    };
    const int band = 2 * zoom;
    frame(outer, band, palette().color(QPalette::Highlight));
    frame(outer.adjusted(band, band, -band, -band), zoom,
          palette().color(QPalette::HighlightedText));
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
    setKeyed(false);
    const QPoint at = pictureAt(windowPosition);
    if (m_cells && m_cells->cellWidth > 0 && m_cells->cellHeight > 0) {
        const int row = at.y() / m_cells->cellHeight;
        const int column = at.x() / m_cells->cellWidth;
        if (row < m_cells->rows && column < m_cells->columns)
            emit cellPressed(row, column, PressedBy::Pointer);
    }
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

void TImage::takeKeysWherePressable()
{
    if (!m_cells || !OnMouseDown)
        return;
    // Never from a press: a mouse player's focus stays where it was.
    setFocusPolicy(Qt::TabFocus);
    qApp->installEventFilter(this);
}

bool TImage::takesKeys() const
{
    return focusPolicy() != Qt::NoFocus && m_cells && m_cells->rows > 0 && m_cells->columns > 0 &&
           OnMouseDown;
}

bool TImage::cursorShown() const
{
    return m_keyed && hasFocus() && takesKeys();
}

QRect TImage::cursorCell() const
{
    if (!takesKeys())
        return {};
    const int w = m_cells->cellWidth;
    const int h = m_cells->cellHeight;
    return QRect(m_cursorColumn * w, m_cursorRow * h, w, h) & QRect(QPoint(0, 0), size());
}

void TImage::moveCursor(int row, int column)
{
    row = std::clamp(row, 0, m_cells->rows - 1);
    column = std::clamp(column, 0, m_cells->columns - 1);
    if (row == m_cursorRow && column == m_cursorColumn) {
        emit cursorBumped();
        return;
    }
    update(onScreen(cursorCell()));
    m_cursorRow = row;
    m_cursorColumn = column;
    updateCursor();
}

void TImage::setKeyed(bool keyed)
{
    if (keyed == m_keyed)
        return;
    m_keyed = keyed;
    if (hasFocus())
        updateCursor();
}

void TImage::updateCursor()
{
    update(onScreen(cursorCell()));
    emit cursorChanged();
}

void TImage::pressCell(int row, int column, PressedBy by)
{
    if (!m_cells || !OnMouseDown || row < 0 || row >= m_cells->rows || column < 0 ||
        column >= m_cells->columns)
        return;
    const int x = column * m_cells->cellWidth + m_cells->cellWidth / 2;
    const int y = row * m_cells->cellHeight + m_cells->cellHeight / 2;
    emit cellPressed(row, column, by);
    // The handler may end the program or open a box: nothing of this runs after it.
    OnMouseDown(this, mbLeft, by == PressedBy::Tool ? TShiftState(0) : TShiftState(ssLeft), x, y);
}

// The arrows move the cursor a cell, Home and End to the ends of its row, each stopping at the
// edge; Space and Enter press the cell's centre as the left button does; R, C, D and L say what
// the program has them say.
void TImage::keyPressEvent(QKeyEvent* event)
{
    if (!takesKeys() ||
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(m_cursorRow, m_cursorColumn - 1);
        break;
    case Qt::Key_Right:
        moveCursor(m_cursorRow, m_cursorColumn + 1);
        break;
    case Qt::Key_Up:
        moveCursor(m_cursorRow - 1, m_cursorColumn);
        break;
    case Qt::Key_Down:
        moveCursor(m_cursorRow + 1, m_cursorColumn);
        break;
    case Qt::Key_Home:
        moveCursor(m_cursorRow, 0);
        break;
    case Qt::Key_End:
        moveCursor(m_cursorRow, m_cells->columns - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A held key presses once, as a held button does.
        if (!event->isAutoRepeat())
            pressCell(m_cursorRow, m_cursorColumn, PressedBy::Key);
        break;
    }
    case Qt::Key_R:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_L:
        if (!glance(event->key()))
            QWidget::keyPressEvent(event);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

bool TImage::glance(int key)
{
    if (!m_cells->glance)
        return false;
    const int what = key == Qt::Key_R   ? glRow
                     : key == Qt::Key_C ? glColumn
                     : key == Qt::Key_D ? glDiagonals
                                        : glLastMove;
    emit told(QString::fromStdString(m_cells->glance(what, m_cursorRow + 1, m_cursorColumn + 1)));
    return true;
}

// Not QWidget's, which repaints the whole control: only the cursor's cell shows the focus.
void TImage::focusInEvent(QFocusEvent*)
{
    if (m_keyed)
        updateCursor();
}

void TImage::focusOutEvent(QFocusEvent*)
{
    if (m_keyed)
        updateCursor();
}

namespace {

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// Watches the whole application: a key in this window (a modifier alone is none) shows the
// cursor, a press of any button anywhere hides it.
bool TImage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && w->window() == window() && !isModifier(static_cast<QKeyEvent*>(event)->key()))
            setKeyed(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setKeyed(false);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
