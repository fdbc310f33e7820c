#include "fonts.h"

#include "canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include <cstdlib>

namespace {

struct Substitute {
    const char* face;
    const char* family;
    int pixelHeight;
    int textHeight; // of the substitute at pixelHeight, measured at 96 dpi
};

// Faces of the same proportions and spirit as the ones the forms were drawn with.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans", 11, 12},
    {"Tempus Sans ITC", "Comic Neue", 11, 13},
    {"Copperplate Gothic Light", "Linux Biolinum O", 11, 13},
};

} // namespace

int pointsToPixels(int points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

int characterHeight(const TFont& font)
{
    return font.Height != 0 ? std::abs(font.Height) : pointsToPixels(font.Size);
}

QFont systemFont()
{
    return toQFont(TFont{});
}

void installFontSubstitutes()
{
    for (const Substitute& s : kSubstitutes) {
        QFont::removeSubstitutions(s.face);
        QFont::insertSubstitution(s.face, s.family);
    }
}

int measuredTextHeight(const std::string& face, int pixelHeight)
{
    QFont font(QString::fromStdString(face));
    font.setPixelSize(pixelHeight);
    return QFontMetrics(font).height();
}

std::optional<int> substituteTextHeight(const std::string& face, int pixelHeight)
{
    for (const Substitute& s : kSubstitutes)
        if (face == s.face && pixelHeight == s.pixelHeight)
            return s.textHeight;
    return std::nullopt;
}
