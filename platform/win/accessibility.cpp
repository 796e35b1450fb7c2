/*
 * Implements Active Accessibility strings, variants, object hand-over and win events in ordinary
 * process memory. A window answering WM_GETOBJECT passes its object through LresultFromObject,
 * which parks one reference in a shared set until ObjectFromLresult takes it out. Events go
 * through NotifyWinEvent, which logs them and then calls the hooks whose range matches. The set,
 * log and hook list are process-wide and take no locks here.
 */
#include "platform/win/accessibility.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <set>

// The header's extern declarations give these constants external linkage; a namespace-scope const
// would otherwise be private to this source.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Strings --------------------------------------------------------------------------

// A string keeps its length in front of its characters.
BSTR SysAllocStringLen(const wchar_t* text, UINT length)
{
    // Length 3 needs the UINT prefix plus four characters, the last for the terminator. Callers
    // get a pointer past the prefix, so only SysFreeString can free it.
    void* block = std::malloc(sizeof(UINT) + (static_cast<std::size_t>(length) + 1) * sizeof(wchar_t));
    if (!block)
        return nullptr;
    *static_cast<UINT*>(block) = length;
    auto* chars = reinterpret_cast<wchar_t*>(static_cast<char*>(block) + sizeof(UINT));
    if (text)
        std::wmemcpy(chars, text, length);
    else
        std::wmemset(chars, 0, length);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const wchar_t* text)
{
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<char*>(text) - sizeof(UINT));
}

UINT SysStringLen(BSTR text)
{
    // Reads the stored prefix, so embedded nulls count; a pointer from any other allocator has no
    // prefix to read.
    return text ? *reinterpret_cast<UINT*>(reinterpret_cast<char*>(text) - sizeof(UINT)) : 0;
}

void VariantInit(VARIANT* value)
{
    if (value)
        *value = VARIANT();
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    // Only strings and dispatch pointers own something. The reset to VT_EMPTY afterwards makes a
    // second clear harmless.
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    else if (value->vt == VT_DISPATCH && value->pdispVal)
        value->pdispVal->Release();
    *value = VARIANT();
    return S_OK;
}

// Handing objects over -------------------------------------------------------------

namespace {

// The answers handed out and not yet taken, each holding one reference.
std::set<IUnknown*>& pending_results()
{
    static std::set<IUnknown*> results;
    return results;
}

} // namespace

LRESULT LresultFromObject(REFIID riid, WPARAM, IUnknown* object)
{
    win::install_qt_accessibility();
    if (!object)
        return static_cast<LRESULT>(E_INVALIDARG);
    void* typed = nullptr;
    if (FAILED(object->QueryInterface(riid, &typed)) || !typed)
        return static_cast<LRESULT>(E_NOINTERFACE);
    // The result is reread as an IUnknown, so riid must name an interface derived from it.
    auto* handed = static_cast<IUnknown*>(typed);
    // One reference per outstanding answer: a second answer with the same
    // object before the first was taken gives its extra reference back.
    if (!pending_results().insert(handed).second)
        handed->Release();
    return reinterpret_cast<LRESULT>(handed);
}

HRESULT ObjectFromLresult(LRESULT result, REFIID riid, WPARAM, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    auto* handed = reinterpret_cast<IUnknown*>(result);
    // The value is looked up by address before it is dereferenced, so an unknown number is
    // rejected untouched.
    auto it = pending_results().find(handed);
    if (it == pending_results().end())
        return E_INVALIDARG;
    // The answer is spent even if the query below fails.
    pending_results().erase(it);
    HRESULT hr = handed->QueryInterface(riid, object);
    // Released only after the query took its own reference; the other order could destroy the
    // object in between.
    handed->Release();
    return hr;
}

HRESULT AccessibleObjectFromWindow(HWND window, DWORD object_id, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!window)
        return E_INVALIDARG;
    LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(object_id));
    // A zero or negative answer, or an object that lacks riid, leads to the standard object.
    if (answer > 0 && SUCCEEDED(ObjectFromLresult(answer, riid, 0, object)))
        return S_OK;
    return CreateStdAccessibleObject(window, static_cast<LONG>(object_id), riid, object);
}

// Win events -------------------------------------------------------------------------

struct WinEventHook {
    DWORD min;
    DWORD max;
    WINEVENTPROC procedure;
};

namespace {

std::vector<WinEvent> events;

std::vector<WinEventHook*>& hooks()
{
    // Built on first use, because the bridge installs its hook during static initialisation.
    static std::vector<WinEventHook*> list;
    return list;
}

} // namespace

// The bridge to Qt's accessibility is in place before any widget is asked.
[[maybe_unused]] const bool qt_bridge_installed = (win::install_qt_accessibility(), true);

void NotifyWinEvent(DWORD event, HWND window, LONG object, LONG child)
{
    // Repeated on each event so that Qt's factory order can be settled once the application
    // exists.
    win::install_qt_accessibility();
    events.push_back({event, window, object, child});
    // A hook may unhook itself or others while it runs.
    std::vector<WinEventHook*> current = hooks();
    // The live list is checked before a hook is dereferenced, since an earlier procedure may have
    // deleted it. Hooks added meanwhile wait for the next event.
    for (WinEventHook* hook : current)
        if (std::find(hooks().begin(), hooks().end(), hook) != hooks().end() && event >= hook->min &&
            event <= hook->max)
            hook->procedure(hook, event, window, object, child, 0, 0);
}

// Refers to the live log, so later events can invalidate iterators into it.
const std::vector<WinEvent>& win_event_log() { return events; }

void clear_win_event_log() { events.clear(); }

HWINEVENTHOOK SetWinEventHook(DWORD min, DWORD max, HMODULE, WINEVENTPROC procedure, DWORD, DWORD, DWORD)
{
    // Both ends are inclusive, so min equal to max selects a single event.
    if (!procedure || min > max)
        return nullptr;
    auto* hook = new WinEventHook{min, max, procedure};
    hooks().push_back(hook);
    return hook;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook)
{
    // Compares pointers only, so null or an already removed hook yields FALSE.
    auto it = std::find(hooks().begin(), hooks().end(), hook);
    if (it == hooks().end())
        return FALSE;
    hooks().erase(it);
    delete hook;
    return TRUE;
}
