#pragma once

#include "types.h"

#include <QImage>
#include <functional>
#include <string>

class QColor;
class QFont;

QColor toQColor(TColor color);
QFont toQFont(const TFont& font);

// Draws on a picture with the classic coordinate rules: end points and the right and bottom
// bounds are excluded, nothing is antialiased, and the pen, brush and font keep what was last set.
class TCanvas {
public:
    TCanvas(QImage& picture, std::function<void()> changed);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void TextOut(int x, int y, const std::string& text);

private:
    QImage& m_picture;
    std::function<void()> m_changed;
    int m_x = 0;
    int m_y = 0;
};
