/*
 * Supplies the parts of the root class that need run-time type information, plus money rounding
 * and the exception constructor. Deletion takes over the whole sequence, from the virtual hook to
 * freeing the block.
 */
#include "platform/vcl/system.h"

#include "platform/vcl/sysutils.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed string, hence std::free as the deleter; on failure the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop the namespaces of the outer name; template arguments keep theirs.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

const TClassInfo* TObject::ClassInfo() const
{
    return nullptr;
}

void TObject::operator delete(TObject* object, std::destroying_delete_t)
{
    // The most derived object's address, for freeing after the destructors.
    void* block = dynamic_cast<void*>(object);
    // Must precede the destructor call: afterwards overrides of the derived classes could no
    // longer run.
    object->BeforeDestruction();
    object->~TObject();
    ::operator delete(block);
}

Currency Currency::FromDouble(double amount)
{
    // Rounds to the nearest unit, halves away from zero: 1.5 gives 15000.
    return Currency{std::llround(amount * 10000.0)};
}

Exception::Exception(std::wstring message) : message_(std::move(message)), narrow_(UTF8Encode(message_)) {}
