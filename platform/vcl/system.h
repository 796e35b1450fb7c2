// The root of the component classes and the exception family of the run-time
// library. No Qt here: the visual classes build on this core.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <utility>

class TClassInfo;

// Root class. Objects made on the heap are made with NewObject, which runs
// AfterConstruction once the most derived constructor has finished; deleting
// one runs BeforeDestruction while the whole object still exists.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // Runs after the whole construction (through NewObject).
    virtual void AfterConstruction() {}
    // Runs before the destructors, while the object is still whole.
    virtual void BeforeDestruction() {}
    // The class name of the dynamic type, without namespaces ("TStringList").
    std::string ClassName() const;
    // The published properties of the dynamic type (none for TObject).
    virtual const TClassInfo* ClassInfo() const;

    // delete runs BeforeDestruction, then the destructors, then frees.
    void operator delete(TObject* object, std::destroying_delete_t);
    // Allocation, and the freeing of an object whose constructor threw.
    void* operator new(std::size_t size) { return ::operator new(size); }
    void* operator new(std::size_t, void* place) noexcept { return place; }
    void operator delete(void* block) noexcept { ::operator delete(block); }
};

// Makes an object on the heap and runs its AfterConstruction.
template <class T, class... Args>
T* NewObject(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    try {
        object->AfterConstruction();
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

// Deletes an object (null is accepted) and clears the pointer.
template <class T>
void FreeAndNil(T*& object)
{
    T* old = object;
    object = nullptr;
    delete old;
}

// Fixed-point money value: the internal value is the amount times 10000.
struct Currency {
    long long raw = 0;

    static Currency FromDouble(double amount);
    double ToDouble() const { return static_cast<double>(raw) / 10000.0; }
    bool operator==(const Currency&) const = default;
};

// Mixed into an error that does not derive from Exception (a
// std::bad_alloc, for one) to name the caption and text of the error box
// that reports it.
class ErrorBoxText {
public:
    virtual ~ErrorBoxText() = default;
    virtual std::wstring BoxCaption() const = 0;
    virtual std::wstring BoxText() const = 0;
    // Whether the box stays above every other window (MB_TOPMOST).
    virtual bool BoxOnTop() const { return false; }
};

// Base of the run-time library's exceptions: a wide message; what() gives
// it in UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

#define VCL_EXCEPTION(Name, Base) \
    class Name : public Base { \
    public: \
        using Base::Base; \
    }

// An operation that is not valid in the object's state.
VCL_EXCEPTION(EInvalidOperation, Exception);
// A text that is not a value of the asked type, or a failed conversion.
VCL_EXCEPTION(EConvertError, Exception);
// A list index out of range, or a duplicate in a list that forbids them.
VCL_EXCEPTION(EListError, Exception);
VCL_EXCEPTION(EStringListError, EListError);
// Stream and file errors.
VCL_EXCEPTION(EStreamError, Exception);
VCL_EXCEPTION(EFileStreamError, EStreamError);
VCL_EXCEPTION(EFCreateError, EFileStreamError);
VCL_EXCEPTION(EFOpenError, EFileStreamError);
VCL_EXCEPTION(EReadError, EStreamError);
VCL_EXCEPTION(EWriteError, EStreamError);
// A component whose name breaks the naming rules or duplicates a sibling's.
VCL_EXCEPTION(EComponentError, Exception);

#undef VCL_EXCEPTION
