/*
 * Keeps painted looks of a button for reuse. takeBackdrop must come first; prepare then paints
 * missing looks over copies of the backdrop, and lookFor finds them by state, text, palette and
 * font. A new or forgotten backdrop drops them all, since each contains its pixels.
 */
#include "radio_looks.h"

#include <QPainter>

void RadioLooks::takeBackdrop(const QImage& screen, const QRect& at, const QTransform& toDevice)
{
    m_backdrop = screen.copy(at);
    m_backdrop.setDevicePixelRatio(1);
    m_backdropAt = at;
    // Device point (130, 45) with the button at (120, 40) becomes backdrop pixel (10, 5).
    m_backdropTransform = toDevice * QTransform::fromTranslate(-at.x(), -at.y());
    m_looks.clear();
}

void RadioLooks::forget()
{
    m_backdrop = QImage();
    m_looks.clear();
}

// The pointer holds only until the looks next change.
const QImage* RadioLooks::lookFor(const QStyleOptionButton& option, const QFont& font) const
{
    for (const Look& look : m_looks)
        if (look.state == option.state && look.text == option.text &&
            look.palette == option.palette.cacheKey() && look.font == font)
            return &look.pixels;
    return nullptr;
}

void RadioLooks::keep(const QStyleOptionButton& option, const QFont& font, QImage pixels)
{
    if (m_looks.size() == kCapacity)
        m_looks.erase(m_looks.begin());
    m_looks.push_back(
        {option.state, option.text, option.palette.cacheKey(), font, std::move(pixels)});
}

void RadioLooks::prepare(const QStyleOptionButton& present, const QFont& font,
                         const std::function<void(QPainter&, const QStyleOptionButton&)>& draw)
{
    if (m_backdrop.isNull())
        return;
    for (QStyle::State checked : {QStyle::State_On, QStyle::State_Off}) {
        QStyleOptionButton option = present;
        // Clearing both bits first leaves exactly one of On and Off set.
        option.state = (option.state & ~(QStyle::State_On | QStyle::State_Off)) | checked;
        if (lookFor(option, font))
            continue;
        QImage pixels = m_backdrop.copy();
        QPainter p(&pixels);
        p.setTransform(m_backdropTransform);
        p.setFont(font);
        draw(p, option);
        // The painter must let go of the image before it is moved away.
        p.end();
        keep(option, font, std::move(pixels));
    }
}
