#pragma once

#include "types.h"

#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A fault in a form description: the file, the line and the word it is about.
class FormError : public std::runtime_error {
public:
    FormError(std::string file, int line, std::string word, const std::string& what);
    std::string file;
    int line;
    std::string word;
};

// The bounds of a described number, both included.
struct Range {
    int min;
    int max;

    constexpr bool contains(int value) const { return value >= min && value <= max; }
};

// Beyond these a description is wrong, not large: places and sizes in pixels (scaled ones too),
// font sizes in pixels or points, text heights, tab orders, timer intervals in ms (up to a day),
// and the ratio by which a form may scale.
constexpr Range kPlaces{-10000, 10000};
constexpr Range kSizes{0, 10000};
constexpr Range kFontSizes{1, 500};
constexpr Range kTextHeights{1, 500};
constexpr Range kTabOrders{0, 10000};
constexpr Range kIntervals{0, 86'400'000};
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 8.0;

struct Token {
    std::string text;
    bool quoted = false;
    int line = 0;
};

class TComponent;

// What a form class publishes: its component fields and its event handlers, by name.
class TPublished {
public:
    template <class T>
    void Field(const std::string& name, T*& slot)
    {
        m_fields[name] = [&slot](TComponent* c) {
            slot = dynamic_cast<T*>(c);
            return slot != nullptr;
        };
    }

    template <class F>
    void Method(const std::string& name, F* self, void (F::*m)(TObject*))
    {
        m_handlers[name] = TNotifyEvent([self, m](TObject* s) { (self->*m)(s); });
    }

    template <class F>
    void Method(const std::string& name, F* self,
                void (F::*m)(TObject*, TMouseButton, TShiftState, int, int))
    {
        m_handlers[name] = TMouseEvent([self, m](TObject* s, TMouseButton b, TShiftState sh, int x,
                                                 int y) { (self->*m)(s, b, sh, x, y); });
    }

    template <class F>
    void Method(const std::string& name, F* self, void (F::*m)(TObject*, Word&, TShiftState))
    {
        m_handlers[name] =
            TKeyEvent([self, m](TObject* s, Word& k, TShiftState sh) { (self->*m)(s, k, sh); });
    }

private:
    friend class PropertyReader;
    friend class FormBuilder;
    using Handler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent>;
    std::map<std::string, std::function<bool(TComponent*)>> m_fields;
    std::map<std::string, Handler> m_handlers;
};

// The values of one property, read in order; every read checks what it gets.
class PropertyReader {
public:
    PropertyReader(const std::string& file, const std::vector<Token>& tokens, std::size_t& next,
                   const TPublished& published);

    const Token& key() const { return m_key; }
    bool atEnd() const;

    int integer(Range range);
    std::string string();
    bool boolean();
    TColor color();
    TFont font(const TFont& base);
    TNotifyEvent notifyEvent();
    TMouseEvent mouseEvent();
    TKeyEvent keyEvent();
    std::string name();

    [[noreturn]] void fail(const std::string& what, const Token& at) const;
    [[noreturn]] void failKey(const std::string& what) const { fail(what, m_key); }

private:
    const Token& take(const char* expected);
    template <class E>
    E handler(const char* kind);

    const std::string& m_file;
    const std::vector<Token>& m_tokens;
    std::size_t& m_next;
    const TPublished& m_published;
    Token m_key;
};

class TComponent : public TObject {
public:
    std::string Name;

    // Reads one property; a component that does not know the key reports it.
    virtual void SetProperty(PropertyReader& r) { r.failKey("unknown property"); }
    // Takes a child block of the description; false when this component holds no such child.
    virtual bool InsertChild(TComponent*) { return false; }
    // Once the whole description is loaded and scaled.
    virtual void Loaded() {}
};
