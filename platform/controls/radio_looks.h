#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QStyleOptionButton>
#include <QTransform>
#include <functional>
#include <vector>

class QPainter;

// What a radio button showed, kept in device pixels: the window under it at its last full paint
// (the backdrop) and the button over that backdrop in the states it has been in. A change of
// state then copies pixels instead of painting the frame, the circle and the caption, and
// repaints the button alone rather than the form under it too.
class RadioLooks {
public:
    // One look for each state that selecting in a window meets: checked or not, each with the
    // window active or not. Another state (a focus frame, say) takes the place of the oldest.
    static constexpr std::size_t kCapacity = 2 * 2;

    bool hasBackdrop() const { return !m_backdrop.isNull(); }
    // Whether the backdrop was taken where the button now stands, in device pixels.
    bool backdropAt(const QRect& at) const { return at == m_backdropAt; }
    const QImage& backdrop() const { return m_backdrop; }

    // Keeps what the window shows at the button's place, in device pixels, before the button
    // paints itself there; toDevice maps the button's coordinates to the window's device pixels.
    // The looks over an earlier backdrop go.
    void takeBackdrop(const QImage& screen, const QRect& at, const QTransform& toDevice);
    void forget();

    // The pixels kept for a look, or none.
    const QImage* lookFor(const QStyleOptionButton& option, const QFont& font) const;
    void keep(const QStyleOptionButton& option, const QFont& font, QImage pixels);

    // Paints the looks of both checked states that are not kept yet over the backdrop, where the
    // button stands in device pixels, as its own paint would; option is the button's present one.
    void prepare(const QStyleOptionButton& option, const QFont& font,
                 const std::function<void(QPainter&, const QStyleOptionButton&)>& draw);

private:
    struct Look {
        QStyle::State state;
        QString text;
        qint64 palette;
        QFont font;
        QImage pixels;
    };

    QImage m_backdrop;
    QRect m_backdropAt;
    QTransform m_backdropTransform; // from the button's coordinates to the backdrop's pixels
    std::vector<Look> m_looks;      // over that backdrop, the newest last
};
