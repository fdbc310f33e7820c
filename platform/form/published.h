#pragma once

#include "platform/types.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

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

    // What the loader reads: the builder binds the fields, the property reader the handlers.
    // A field's binder sets it to a component of its class, and says whether it was one.
    using Binder = std::function<bool(TComponent*)>;
    using Handler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent>;
    const std::map<std::string, Binder>& fields() const { return m_fields; }
    const Handler* handler(const std::string& name) const
    {
        const auto it = m_handlers.find(name);
        return it == m_handlers.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Binder> m_fields;
    std::map<std::string, Handler> m_handlers;
};
