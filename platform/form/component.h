#pragma once

#include "platform/form/property_reader.h"
#include "platform/types.h"

#include <string>

// An object of a form description: the form, a control, a menu, a timer. A description flows
// text -> tokens (tokens.h) -> blocks (reader.h) -> properties (property_reader.h)
// -> components, which the builder (builder.h) makes and binds to the form class.
class TComponent : public TObject {
public:
    std::string Name;

    // Reads one property; a component that does not know the key reports it.
    virtual void setProperty(PropertyReader& r) { r.failKey("unknown property"); }
    // Takes a child block of the description; false when this component holds no such child.
    virtual bool insertChild(TComponent*) { return false; }
    // Once the whole description is loaded and scaled.
    virtual void loaded() {}
};
