// The standard accessible object of a window, answered from the widget.
#include "platform/win/accessibility.h"

#include <QPointer>
#include <QWidget>

namespace {

// Answers accessibility queries about one widget, presented as a single client area without
// accessible children. The factory at the end hands the caller an object holding one reference,
// and the object deletes itself when the last reference goes. Queries that depend on a child id
// clear their out parameters and then go through checked(), which asks whether the widget still
// exists and whether the id means the object itself. Nothing is cached: name, state and position
// are read from the widget at each call.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

class StdAccessible final : public IAccessible {
public:
    explicit StdAccessible(HWND window) : window_(window) {}

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            // The caller receives a counted reference of its own and must release it.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        // The count is copied first because refs_ no longer exists once the object has deleted
        // itself.
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return E_NOTIMPL;
    }
    HRESULT GetTypeInfo(UINT, LCID, void** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, wchar_t**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, void*, VARIANT*, void*, UINT*) override { return E_NOTIMPL; }

    HRESULT get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!window_)
            return RPC_E_DISCONNECTED;
        // The parent gets a new object at each call, already counted for the caller. A widget
        // without a parent answers S_FALSE with a null pointer.
        QWidget* up = window_->parentWidget();
        if (!up)
            return S_FALSE;
        return CreateStdAccessibleObject(up, OBJID_CLIENT, IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT get_accChildCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return window_ ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT get_accChild(VARIANT child, IDispatch** object) override
    {
        if (object)
            *object = nullptr;
        return checked(child, S_FALSE);
    }
    HRESULT get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        // S_OK here also proves that window_ is not null, so the lines below may use it without
        // another test.
        HRESULT hr = checked(child, S_OK);
        if (hr != S_OK)
            return hr;
        std::wstring title = window_->windowTitle().toStdWString();
        if (title.empty())
            return S_FALSE;
        *name = SysAllocString(title.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT get_accValue(VARIANT child, BSTR* value) override { return none(child, value); }
    HRESULT get_accDescription(VARIANT child, BSTR* description) override { return none(child, description); }
    HRESULT get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        // Makes the result VT_EMPTY, which is what the caller finds if the check below fails.
        VariantInit(role);
        HRESULT hr = checked(child, S_OK);
        if (hr == S_OK) {
            role->vt = VT_I4;
            role->lVal = ROLE_SYSTEM_CLIENT;
        }
        return hr;
    }
    HRESULT get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        VariantInit(state);
        HRESULT hr = checked(child, S_OK);
        if (hr != S_OK)
            return hr;
        // The flags are independent and add up: a visible, enabled widget that accepts focus and
        // has it reports FOCUSABLE and FOCUSED, while a hidden, disabled one that refuses focus
        // reports INVISIBLE and UNAVAILABLE.
        DWORD bits = 0;
        if (window_->focusPolicy() != Qt::NoFocus)
            bits |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == window_.data())
            bits |= STATE_SYSTEM_FOCUSED;
        if (!window_->isVisible())
            bits |= STATE_SYSTEM_INVISIBLE;
        if (!window_->isEnabled())
            bits |= STATE_SYSTEM_UNAVAILABLE;
        state->vt = VT_I4;
        state->lVal = static_cast<LONG>(bits);
        return S_OK;
    }
    HRESULT get_accHelp(VARIANT child, BSTR* help) override { return none(child, help); }
    HRESULT get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        if (topic)
            *topic = 0;
        return none(child, file);
    }
    HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override { return none(child, shortcut); }
    HRESULT get_accFocus(VARIANT* child) override
    {
        if (!child)
            return E_POINTER;
        VariantInit(child);
        if (!window_)
            return RPC_E_DISCONNECTED;
        // Compares with this very widget, so focus on one of its child widgets also gives S_FALSE
        // and an empty variant.
        if (GetFocus() != window_.data())
            return S_FALSE;
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT get_accSelection(VARIANT* children) override
    {
        if (!children)
            return E_POINTER;
        VariantInit(children);
        return window_ ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override { return none(child, action); }
    HRESULT accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        HRESULT hr = checked(child, S_OK);
        if (hr != S_OK)
            return hr;
        // The position is in screen coordinates, followed by a size and not by a right and bottom
        // edge: a 200 by 100 widget at screen point (30, 40) gives 30, 40, 200, 100.
        QPoint origin = window_->mapToGlobal(QPoint(0, 0));
        *left = origin.x();
        *top = origin.y();
        *width = window_->width();
        *height = window_->height();
        return S_OK;
    }
    HRESULT accNavigate(LONG, VARIANT, VARIANT* end) override
    {
        VariantInit(end);
        return E_NOTIMPL;
    }
    HRESULT accHitTest(LONG, LONG, VARIANT* child) override
    {
        VariantInit(child);
        return E_NOTIMPL;
    }
    HRESULT accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

private:
    // Private, so that outside code has to go through Release() to end the object.
    ~StdAccessible() = default;

    // The window answers only for itself; ok is the answer when it can.
    HRESULT checked(const VARIANT& child, HRESULT ok) const
    {
        // Tested before the child id, so a destroyed widget answers RPC_E_DISCONNECTED even for an
        // id that would be invalid.
        if (!window_)
            return RPC_E_DISCONNECTED;
        return IsSelf(child) ? ok : E_INVALIDARG;
    }
    // The shared reply of the text queries that have nothing to tell: S_FALSE and a null string
    // for the object itself, the error from checked() otherwise.
    HRESULT none(const VARIANT& child, BSTR* out) const
    {
        if (out)
            *out = nullptr;
        return checked(child, S_FALSE);
    }

    // Becomes null by itself when the widget is destroyed, since a client may hold this object
    // longer than the widget lives.
    QPointer<QWidget> window_;
    // Starts at one for the creator, which has to give that reference back.
    ULONG refs_ = 1;
};

} // namespace

HRESULT CreateStdAccessibleObject(HWND window, LONG object_id, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!window || (object_id != OBJID_CLIENT && object_id != OBJID_WINDOW))
        return E_INVALIDARG;
    auto* standard = new StdAccessible(window);
    HRESULT hr = standard->QueryInterface(riid, object);
    // Gives back the creator's reference. After a successful query the count has gone 1, 2, 1 and
    // the caller owns the rest; after a failed one it drops to 0 and the object is deleted here.
    standard->Release();
    return hr;
}
