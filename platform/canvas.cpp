#include "platform/canvas.h"

#include "platform/qt_conversions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A wide pen is centred on the outline: inset it so that the pen stays in the box. Qt's
// ellipse rasterizer sits half a pixel further in than its rectangles, hence the smaller inset.
QRectF ellipseBox(int x1, int y1, int x2, int y2, int penWidth)
{
    const double inset = (penWidth - 1) / 2.0;
    return QRectF(x1 + inset, y1 + inset, x2 - x1 - 2 * inset, y2 - y1 - 2 * inset);
}

} // namespace

TCanvas::TCanvas(QImage& picture, std::function<void(const QRect&)> changed)
    : m_picture(picture), m_changed(std::move(changed))
{
}

TCanvas::TCanvas(QImage& picture, std::function<void()> changed)
    : TCanvas(picture, [changed = std::move(changed)](const QRect&) { changed(); })
{
}

TCanvas::~TCanvas()
{
    endPaint();
}

void TCanvas::endPaint()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter& TCanvas::painter()
{
    if (!m_painter.isActive()) {
        m_painter.begin(&m_picture);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    }
    return m_painter;
}

// The painter with the canvas's pen and brush.
QPainter& TCanvas::outlinePainter()
{
    QPainter& p = painter();
    QPen qpen(toQColor(Pen.Color), Pen.Width);
    qpen.setCapStyle(Pen.Width > 1 ? Qt::RoundCap : Qt::SquareCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    p.setPen(qpen);
    p.setBrush(toQColor(Brush.Color));
    return p;
}

void TCanvas::changed(const QRect& touched)
{
    m_changed(touched & m_picture.rect());
}

void TCanvas::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void TCanvas::LineTo(int x, int y)
{
    const int dx = x - m_x;
    const int dy = y - m_y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    QRect touched;
    if (steps > 0) {
        // The end point is not painted: stop one step short along the longer axis.
        const QPointF last(m_x + dx * double(steps - 1) / steps,
                           m_y + dy * double(steps - 1) / steps);
        QPainter& p = outlinePainter();
        if (steps == 1)
            p.drawPoint(QPoint(m_x, m_y));
        else
            p.drawLine(QPointF(m_x, m_y), QPointF(std::round(last.x()), std::round(last.y())));
        // A wide pen reaches half its width past the line, round ends included.
        const int reach = Pen.Width / 2 + 1;
        touched = QRect(QPoint(m_x, m_y), QPoint(x, y))
                      .normalized()
                      .adjusted(-reach, -reach, reach, reach);
    }
    m_x = x;
    m_y = y;
    changed(touched);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    if (Pen.Width <= 1) {
        // Two solid fills, the outline's and the inside's, give the pixels of a stroked and
        // filled rectangle at a fraction of the cost: a falling-block well is 204 of them.
        QPainter& p = painter();
        const QRect box(x1, y1, x2 - x1, y2 - y1);
        p.fillRect(box, toQColor(Pen.Color));
        if (box.width() > 2 && box.height() > 2)
            p.fillRect(box.adjusted(1, 1, -1, -1), toQColor(Brush.Color));
        changed(box);
        return;
    }
    outlinePainter().drawRect(QRectF(x1 + Pen.Width / 2.0, y1 + Pen.Width / 2.0,
                                     x2 - x1 - Pen.Width, y2 - y1 - Pen.Width));
    changed(QRect(x1, y1, x2 - x1, y2 - y1));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    QPainter& p = outlinePainter();
    if (Pen.Width <= 1)
        p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    else
        p.drawEllipse(ellipseBox(x1, y1, x2, y2, Pen.Width));
    changed(QRect(x1, y1, x2 - x1, y2 - y1));
}

QFont TCanvas::paintedFont() const
{
    QFont font = toQFont(Font);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    QPainter& p = painter();
    const QFont font = paintedFont();
    p.setFont(font);
    const QFontMetrics metrics(font, &m_picture);
    const QString s = QString::fromStdString(text);
    const QRect cell(x, y, metrics.horizontalAdvance(s), metrics.height());
    p.fillRect(cell, toQColor(Brush.Color));
    p.setPen(toQColor(Font.Color));
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    changed(cell);
}
