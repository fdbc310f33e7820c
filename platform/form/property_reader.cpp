/*
 * Reads one property from a line of tokens: the constructor takes the key, and each typed read
 * takes the next token, checks it and converts it. The position belongs to the caller and is
 * shared by reference, so whatever one reader leaves unread becomes the key of the next. Every
 * failed check ends in fail, which throws a FormError naming the file, line and word.
 */
#include "platform/form/property_reader.h"

#include "platform/translation.h"

#include <charconv>

// Needs next to be within tokens, as the key is taken without a bounds check.
PropertyReader::PropertyReader(const std::string& file, const std::vector<Token>& tokens,
                               std::size_t& next, const TPublished& published)
    : m_file(file), m_tokens(tokens), m_next(next), m_published(published), m_key(tokens[next++])
{
    // Keys are compared by their text alone: without this, "Left" 16 would set Left.
    if (m_key.quoted)
        failKey("not a property name");
}

bool PropertyReader::atEnd() const
{
    return m_next >= m_tokens.size();
}

void PropertyReader::fail(const std::string& what, const Token& at) const
{
    throw FormError(m_file, at.line, at.text, what);
}

const Token& PropertyReader::take(const char* expected)
{
    // With no token left to point at, the fault names the key instead.
    if (atEnd())
        failKey(std::string("missing ") + expected + " after");
    return m_tokens[m_next++];
}

namespace {

std::string within(Range range)
{
    return "not within " + std::to_string(range.min) + ".." + std::to_string(range.max);
}

} // namespace

int PropertyReader::integer(Range range)
{
    const Token& t = take("a number");
    int value = 0;
    const char* end = t.text.data() + t.text.size();
    auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    // The ptr test rejects trailing characters, as in 12px, and ec catches text without digits and
    // numbers too large for int. A quoted "16" is refused as well, although its digits would
    // parse.
    if (t.quoted || ec != std::errc() || ptr != end)
        fail("not a whole number", t);
    if (!range.contains(value))
        fail(within(range), t);
    return value;
}

std::string PropertyReader::string()
{
    const Token& t = take("a quoted text");
    if (!t.quoted)
        fail("not a quoted text", t);
    return t.text;
}

std::string PropertyReader::words()
{
    return translate(formContext(m_file).c_str(), string().c_str());
}

bool PropertyReader::boolean()
{
    const Token& t = take("true or false");
    if (!t.quoted && t.text == "true")
        return true;
    if (!t.quoted && t.text == "false")
        return false;
    fail("not true or false", t);
}

namespace {

struct NamedColor {
    const char* name;
    TColor color;
};
constexpr NamedColor kColors[] = {{"clBlack", clBlack},     {"clRed", clRed},
                                  {"clBlue", clBlue},       {"clWhite", clWhite},
                                  {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};

const NamedColor* findColor(const Token& t)
{
    for (const NamedColor& c : kColors)
        if (!t.quoted && t.text == c.name)
            return &c;
    // A miss is no fault here: color() reports it, while font() takes it as the end of the font's
    // words.
    return nullptr;
}

} // namespace

TColor PropertyReader::color()
{
    const Token& t = take("a colour");
    if (const NamedColor* c = findColor(t))
        return c->color;
    fail("unknown colour", t);
}

// Font "Face" 11px [bold] [italic] [underline] [ansi] [clColour]: a size in px is the character
// height in pixels, in pt the size in points.
TFont PropertyReader::font(const TFont& base)
{
    TFont f = base;
    f.Name = string();
    const Token& size = take("a size");
    int value = 0;
    const bool px = size.text.ends_with("px");
    const bool pt = size.text.ends_with("pt");
    // The digits stand before the unit; a token without one has none to read.
    const char* begin = size.text.data();
    // For 11px the end lies two characters in, leaving 11. Without a unit the range is empty, so
    // from_chars fails and the token is refused below.
    const char* end = begin + (px || pt ? size.text.size() - 2 : 0);
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (size.quoted || !(px || pt) || ec != std::errc() || ptr != end)
        fail("not a font size such as 11px or 8pt", size);
    if (!kFontSizes.contains(value))
        fail(within(kFontSizes) + " px or pt", size);
    // 11px gives Height 11 and keeps the base Size; 8pt gives Height 0 and Size 8. Style starts
    // from zero, so bold is not inherited from the base, but Color is unless one is named.
    f.Height = px ? value : 0;
    f.Size = pt ? value : base.Size;
    f.Style = 0;
    while (!atEnd()) {
        // Only looks at the token without taking it. In Font "Arial" 11px bold Left 16 the loop
        // takes bold, stops at Left and leaves it as the next key.
        const Token& t = m_tokens[m_next];
        if (t.quoted)
            break;
        if (t.text == "bold")
            f.Style |= fsBold;
        else if (t.text == "italic")
            f.Style |= fsItalic;
        else if (t.text == "underline")
            f.Style |= fsUnderline;
        else if (t.text == "ansi")
            ; // one character set serves every text here
        else if (const NamedColor* c = findColor(t))
            f.Color = c->color;
        else
            break;
        ++m_next;
    }
    return f;
}

std::string PropertyReader::name()
{
    const Token& t = take("a name");
    if (t.quoted)
        fail("not a name", t);
    return t.text;
}

// The variant's alternative records which signature was published, so a name published as a mouse
// handler is refused where a key handler is wanted. The kind carries its own article because it is
// pasted into the message. This template is defined here because only the three functions below
// use it.
template <class E>
E PropertyReader::handler(const char* kind)
{
    const Token& t = take("a handler name");
    const TPublished::Handler* published = m_published.handler(t.text);
    if (t.quoted || !published)
        fail("unknown handler", t);
    if (const E* e = std::get_if<E>(published))
        return *e;
    fail(std::string("not ") + kind + " handler", t);
}

TNotifyEvent PropertyReader::notifyEvent()
{
    return handler<TNotifyEvent>("a notify");
}

TMouseEvent PropertyReader::mouseEvent()
{
    return handler<TMouseEvent>("a mouse");
}

TKeyEvent PropertyReader::keyEvent()
{
    return handler<TKeyEvent>("a key");
}
