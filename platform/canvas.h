#pragma once

#include "platform/types.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

// Draws on a picture with the classic coordinate rules: end points and the right and bottom
// bounds are excluded, nothing is antialiased, and the pen, brush and font keep what was last set.
class TCanvas {
public:
    // changed receives the part of the picture that a drawing call may have touched.
    TCanvas(QImage& picture, std::function<void(const QRect& touched)> changed);
    TCanvas(QImage& picture, std::function<void()> changed);
    ~TCanvas();

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void TextOut(int x, int y, const std::string& text);

    // Drawing keeps one painter open on the picture, since opening one costs more than most
    // drawing calls. End it before the picture is shown, read or copied; the next call reopens it.
    void endPaint();

private:
    QFont paintedFont() const;
    QPainter& painter();
    QPainter& outlinePainter();
    void changed(const QRect& touched);

    QImage& m_picture;
    std::function<void(const QRect&)> m_changed;
    QPainter m_painter;
    int m_x = 0;
    int m_y = 0;
};
