// Active Accessibility: the COM-style interfaces of accessible objects
// (IUnknown, IDispatch, IAccessible, IEnumVARIANT), their VARIANT and BSTR
// values, the standard object of a window, the hand-over of an object in a
// WM_GETOBJECT answer, and win events. NotifyWinEvent records every event in
// a log and passes it to the installed event hooks; the accessibility of the
// Qt widgets reads the objects and events through them, so a screen reader
// of the desktop sees the same answers as a Windows client would.
#pragma once

#include "platform/win/guid.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/window.h"

#include <vector>

// Events and object ids.
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
constexpr LONG OBJID_WINDOW = 0;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;

// Roles.
constexpr int ROLE_SYSTEM_WINDOW = 9;
constexpr int ROLE_SYSTEM_CLIENT = 10;
constexpr int ROLE_SYSTEM_TABLE = 24;
constexpr int ROLE_SYSTEM_ROW = 28;
constexpr int ROLE_SYSTEM_CELL = 29;

// State bits.
// (STATE_SYSTEM_UNAVAILABLE and STATE_SYSTEM_INVISIBLE come with the scroll
// bar states.)
constexpr DWORD STATE_SYSTEM_SELECTED = 0x2;
constexpr DWORD STATE_SYSTEM_FOCUSED = 0x4;
constexpr DWORD STATE_SYSTEM_FOCUSABLE = 0x100000;
constexpr DWORD STATE_SYSTEM_SELECTABLE = 0x200000;

// Result codes of the interfaces.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
// The object no longer has the control or window it answered for.
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);

using IID = GUID;
using REFIID = const IID&;
using LCID = DWORD;
using DISPID = LONG;

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IAccessible;
extern const IID IID_IEnumVARIANT;

// Wide strings with their length, allocated by the system. Null is the
// empty string.
using BSTR = wchar_t*;
BSTR SysAllocString(const wchar_t* text);
BSTR SysAllocStringLen(const wchar_t* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

struct IDispatch;

// Value kinds of a VARIANT.
using VARTYPE = std::uint16_t;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        LONG lVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
    };
    VARIANT() : lVal(0) {}
};
void VariantInit(VARIANT* value);
// Frees what the value holds (its string, its reference) and empties it.
HRESULT VariantClear(VARIANT* value);

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, void** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, wchar_t** names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, void* params, VARIANT* result,
                           void* exception, UINT* argument_error) = 0;

protected:
    ~IDispatch() = default;
};

struct IAccessible : IDispatch {
    virtual HRESULT get_accParent(IDispatch** parent) = 0;
    virtual HRESULT get_accChildCount(LONG* count) = 0;
    virtual HRESULT get_accChild(VARIANT child, IDispatch** object) = 0;
    virtual HRESULT get_accName(VARIANT child, BSTR* name) = 0;
    virtual HRESULT get_accValue(VARIANT child, BSTR* value) = 0;
    virtual HRESULT get_accDescription(VARIANT child, BSTR* description) = 0;
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role) = 0;
    virtual HRESULT get_accState(VARIANT child, VARIANT* state) = 0;
    virtual HRESULT get_accHelp(VARIANT child, BSTR* help) = 0;
    virtual HRESULT get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) = 0;
    virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
    virtual HRESULT get_accFocus(VARIANT* child) = 0;
    virtual HRESULT get_accSelection(VARIANT* children) = 0;
    virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action) = 0;
    virtual HRESULT accSelect(LONG flags, VARIANT child) = 0;
    virtual HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) = 0;
    virtual HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) = 0;
    virtual HRESULT accHitTest(LONG left, LONG top, VARIANT* child) = 0;
    virtual HRESULT accDoDefaultAction(VARIANT child) = 0;
    virtual HRESULT put_accName(VARIANT child, BSTR name) = 0;
    virtual HRESULT put_accValue(VARIANT child, BSTR value) = 0;

protected:
    ~IAccessible() = default;
};

struct IEnumVARIANT : IUnknown {
    virtual HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};

// The system's accessible object of a window (OBJID_CLIENT): name, role
// client, state (focusable, focused, invisible, unavailable), parent, focus
// and location from the window itself. E_INVALIDARG without a window.
HRESULT CreateStdAccessibleObject(HWND window, LONG object_id, REFIID riid, void** object);
// The answer of WM_GETOBJECT that hands an object to the client; the answer
// holds a reference until the client takes the object.
LRESULT LresultFromObject(REFIID riid, WPARAM wParam, IUnknown* object);
// The object of a WM_GETOBJECT answer; E_INVALIDARG for a value that no
// LresultFromObject made, or made and already taken.
HRESULT ObjectFromLresult(LRESULT result, REFIID riid, WPARAM wParam, void** object);
// What a client does: asks the window (WM_GETOBJECT) and falls back to the
// standard object.
HRESULT AccessibleObjectFromWindow(HWND window, DWORD object_id, REFIID riid, void** object);

struct WinEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};

void NotifyWinEvent(DWORD event, HWND window, LONG object, LONG child);
// The events raised so far, oldest first.
const std::vector<WinEvent>& win_event_log();
void clear_win_event_log();

// Event hooks (in-context): the procedure sees every event in [min, max].
using HWINEVENTHOOK = struct WinEventHook*;
using WINEVENTPROC = void (*)(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                              DWORD thread, DWORD time);
constexpr DWORD WINEVENT_INCONTEXT = 0x4;
HWINEVENTHOOK SetWinEventHook(DWORD min, DWORD max, HMODULE module, WINEVENTPROC procedure, DWORD process,
                              DWORD thread, DWORD flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);

namespace win {
// Lets the accessibility of Qt read the objects and hear the events above:
// done when the program starts, and checked again by the calls above.
void install_qt_accessibility();
} // namespace win
