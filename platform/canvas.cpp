#include "canvas.h"

#include "fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <cstdlib>

QColor toQColor(TColor color)
{
    switch (color) {
    case clBtnFace:
        return QApplication::palette().color(QPalette::Button);
    case clWindowText:
        return QApplication::palette().color(QPalette::WindowText);
    default:
        return QColor::fromRgb(color & 0xFFFFFF);
    }
}

QFont toQFont(const TFont& font)
{
    QFont result(QString::fromStdString(font.Name));
    result.setPixelSize(characterHeight(font));
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    return result;
}

namespace {

struct Painter : QPainter {
    Painter(QImage& picture, const TPen& pen, const TBrush& brush) : QPainter(&picture)
    {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::TextAntialiasing, false);
        QPen qpen(toQColor(pen.Color), pen.Width);
        qpen.setCapStyle(pen.Width > 1 ? Qt::RoundCap : Qt::SquareCap);
        qpen.setJoinStyle(Qt::MiterJoin);
        setPen(qpen);
        setBrush(toQColor(brush.Color));
    }
};

// A wide pen is centred on the outline: inset it so that the pen stays in the box. Qt's
// ellipse rasterizer sits half a pixel further in than its rectangles, hence the smaller inset.
QRectF ellipseBox(int x1, int y1, int x2, int y2, int penWidth)
{
    const double inset = (penWidth - 1) / 2.0;
    return QRectF(x1 + inset, y1 + inset, x2 - x1 - 2 * inset, y2 - y1 - 2 * inset);
}

} // namespace

TCanvas::TCanvas(QImage& picture, std::function<void()> changed)
    : m_picture(picture), m_changed(std::move(changed))
{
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
    if (steps > 0) {
        // The end point is not painted: stop one step short along the longer axis.
        const QPointF last(m_x + dx * double(steps - 1) / steps, m_y + dy * double(steps - 1) / steps);
        Painter p(m_picture, Pen, Brush);
        if (steps == 1)
            p.drawPoint(QPoint(m_x, m_y));
        else
            p.drawLine(QPointF(m_x, m_y), QPointF(std::round(last.x()), std::round(last.y())));
    }
    m_x = x;
    m_y = y;
    m_changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    Painter p(m_picture, Pen, Brush);
    if (Pen.Width <= 1)
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    else
        p.drawRect(QRectF(x1 + Pen.Width / 2.0, y1 + Pen.Width / 2.0, x2 - x1 - Pen.Width,
                          y2 - y1 - Pen.Width));
    m_changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    Painter p(m_picture, Pen, Brush);
    if (Pen.Width <= 1)
        p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    else
        p.drawEllipse(ellipseBox(x1, y1, x2, y2, Pen.Width));
    m_changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    Painter p(m_picture, Pen, Brush);
    QFont font = toQFont(Font);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(font, &m_picture);
    const QRect cell(x, y, metrics.horizontalAdvance(s), metrics.height());
    p.fillRect(cell, toQColor(Brush.Color));
    p.setPen(toQColor(Font.Color));
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    m_changed();
}
