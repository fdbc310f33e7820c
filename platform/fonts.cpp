#include "platform/fonts.h"

#include "platform/qt_conversions.h"

#include <QFont>
#include <QFontMetrics>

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
