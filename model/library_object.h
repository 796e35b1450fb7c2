// A top-level definition with a name and an identity: the report
// definition and the selector.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/xml_interface.h"
#include "platform/win/guid.h"
#include "platform/win/systime.h"

namespace library {

class Object : public xml::Interface {
public:
    // An empty name, a new GUID, the current local time and tag 0.
    Object();

    // A new, default-constructed object of the same concrete class.
    virtual std::unique_ptr<Object> NewInstance() const = 0;

    std::wstring Name;
    GUID Guid;
    SYSTEMTIME Created;
    std::int32_t Tag = 0;
};

}  // namespace library
