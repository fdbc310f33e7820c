/*
 * Keeps, by name, the means to fill a form's component pointers and to call its event handlers. A
 * form registers its members through Field and Method, whose overloads pick the event type from
 * the handler's signature; registering a name again replaces the earlier entry. The stored
 * functions refer to the form's own slots and to the form itself, so they must not be used once it
 * is gone.
 */
#pragma once

#include "types.h"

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
        // A component of another type leaves the slot null and returns false, which lets the
        // caller tell a mismatch.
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
    // The reader binds the handlers that properties name; the builder binds the fields.
    friend class PropertyReader;
    friend class FormBuilder;
    using Handler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent>;
    std::map<std::string, std::function<bool(TComponent*)>> m_fields;
    std::map<std::string, Handler> m_handlers;
};
