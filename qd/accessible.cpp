/*
 * Answers accessibility clients for a window whose children are simple elements known by number.
 * Questions about the window itself, such as its parent and focus, go to the standard object
 * obtained in set_window; names, roles, child states and the selection come from the derived
 * class's virtual operations. The check method is the common gate for child ids in the name, role
 * and state getters. The enumerator is a member that forwards its reference counting to the owner
 * and uses the owner's position_, so both interfaces share one lifetime.
 */
#include "qd/accessible.h"

namespace QD {

Accessible::Accessible() : children_(this) {}

Accessible::~Accessible() { set_window(nullptr); }

// The old standard object is released before a new one is requested, and a null window only drops
// it, which is how the destructor cleans up. If creation fails, standard_ stays null, so its users
// test for that.
void Accessible::set_window(HWND window)
{
    if (standard_) {
        standard_->Release();
        standard_ = nullptr;
    }
    if (window)
        CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard_));
}

HRESULT Accessible::check(const VARIANT& child)
{
    // The connection is tested first, so a disconnected object is never asked for its child count.
    // Id 0 is the object itself: with 3 children, ids 0 to 3 pass and 4 gives E_INVALIDARG.
    if (!connected())
        return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > child_count())
        return E_INVALIDARG;
    return S_OK;
}

// IUnknown --------------------------------------------------------------------------------

HRESULT Accessible::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // COM requires one fixed IUnknown pointer per object, so the enumerator forwards its queries
    // here and gets the IAccessible part as well.
    if (riid == IID_IUnknown || riid == IID_IAccessible || riid == IID_IDispatch) {
        *object = static_cast<IAccessible*>(this);
    } else if (riid == IID_IEnumVARIANT) {
        *object = static_cast<IEnumVARIANT*>(&children_);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG Accessible::AddRef() { return ++refs_; }

ULONG Accessible::Release()
{
    // The count starts at 1 for the creator. The local copy is needed because the member is gone
    // after the delete.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// IDispatch ---------------------------------------------------------------------------------

HRESULT Accessible::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 0;
    return E_NOTIMPL;
}

HRESULT Accessible::GetTypeInfo(UINT, LCID, void** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Accessible::GetIDsOfNames(REFIID, wchar_t**, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT Accessible::Invoke(DISPID, REFIID, LCID, WORD, void*, VARIANT*, void*, UINT*) { return E_NOTIMPL; }

// IAccessible ---------------------------------------------------------------------------------

HRESULT Accessible::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!connected() || !standard_)
        return RPC_E_DISCONNECTED;
    return standard_->get_accParent(parent);
}

HRESULT Accessible::get_accChildCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!connected())
        return RPC_E_DISCONNECTED;
    *count = child_count();
    return S_OK;
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    HRESULT hr = check(child);
    // S_FALSE tells the client that a valid child has no object of its own and must be asked about
    // here, by its id.
    return hr == S_OK ? S_FALSE : hr;
}

HRESULT Accessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    HRESULT hr = check(child);
    if (hr != S_OK)
        return hr;
    *name = child_name(child.lVal);
    // A null string is reported as lack of memory, so child_name must return an allocated empty
    // string for a nameless child. The caller frees the string.
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    HRESULT hr = check(child);
    return hr == S_OK ? E_NOTIMPL : hr;
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    HRESULT hr = check(child);
    return hr == S_OK ? E_NOTIMPL : hr;
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    VariantInit(role);
    HRESULT hr = check(child);
    if (hr != S_OK)
        return hr;
    role->vt = VT_I4;
    role->lVal = child_role(child.lVal);
    return S_OK;
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    VariantInit(state);
    HRESULT hr = check(child);
    if (hr != S_OK)
        return hr;
    // The object's own state is that of the window, so the standard object gives it; the role
    // above comes from the derived class even for id 0.
    if (child.lVal == CHILDID_SELF)
        return standard_ ? standard_->get_accState(child, state) : RPC_E_DISCONNECTED;
    state->vt = VT_I4;
    state->lVal = static_cast<LONG>(child_state(child.lVal));
    return S_OK;
}

HRESULT Accessible::get_accHelp(VARIANT, BSTR* help)
{
    if (help)
        *help = nullptr;
    return connected() ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT Accessible::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic)
{
    if (file)
        *file = nullptr;
    if (topic)
        *topic = 0;
    return connected() ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    if (!shortcut)
        return E_POINTER;
    *shortcut = nullptr;
    if (!connected() || !standard_)
        return RPC_E_DISCONNECTED;
    return standard_->get_accKeyboardShortcut(child, shortcut);
}

HRESULT Accessible::get_accFocus(VARIANT* child)
{
    if (!child)
        return E_POINTER;
    VariantInit(child);
    if (!connected() || !standard_)
        return RPC_E_DISCONNECTED;
    HRESULT hr = standard_->get_accFocus(child);
    // The window's standard object names its own client; that is this object.
    if (child->vt == VT_I4)
        child->lVal = CHILDID_SELF;
    return hr;
}

HRESULT Accessible::get_accSelection(VARIANT* children)
{
    if (!children)
        return E_POINTER;
    VariantInit(children);
    if (!connected())
        return RPC_E_DISCONNECTED;
    children->vt = VT_I4;
    children->lVal = selected_child();
    return S_OK;
}

HRESULT Accessible::get_accDefaultAction(VARIANT, BSTR* action)
{
    if (action)
        *action = nullptr;
    return connected() ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT Accessible::accSelect(LONG, VARIANT) { return E_NOTIMPL; }

HRESULT Accessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT)
{
    for (LONG* out : {left, top, width, height})
        if (out)
            *out = 0;
    return E_NOTIMPL;
}

HRESULT Accessible::accNavigate(LONG, VARIANT, VARIANT* end)
{
    VariantInit(end);
    return E_NOTIMPL;
}

HRESULT Accessible::accHitTest(LONG, LONG, VARIANT* child)
{
    VariantInit(child);
    return E_NOTIMPL;
}

HRESULT Accessible::accDoDefaultAction(VARIANT) { return DISP_E_MEMBERNOTFOUND; }

HRESULT Accessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT Accessible::put_accValue(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }

// IEnumVARIANT ----------------------------------------------------------------------------------

HRESULT Accessible::Children::Next(ULONG count, VARIANT* values, ULONG* fetched)
{
    if (!values)
        return E_INVALIDARG;
    // position_ is the last id handed out, 0 at the start, as child ids begin at 1. A disconnected
    // owner counts as empty.
    const ULONG last = owner_->connected() ? static_cast<ULONG>(owner_->child_count()) : 0;
    ULONG filled = 0;
    for (ULONG i = 0; i < count; ++i) {
        // The position moves before the test, so it may step past the end and is pulled back
        // below. With 3 children, position 2 and count 2, the first turn stores id 3 and the
        // second reaches 4 and stops: one value fetched, position 3, result S_FALSE.
        ++owner_->position_;
        if (owner_->position_ > last)
            break;
        VariantInit(&values[i]);
        values[i].vt = VT_I4;
        values[i].lVal = static_cast<LONG>(owner_->position_);
        ++filled;
    }
    // A run past the end leaves the position there.
    if (owner_->position_ > last)
        owner_->position_ = last;
    if (fetched)
        *fetched = filled;
    return filled < count ? S_FALSE : S_OK;
}

HRESULT Accessible::Children::Skip(ULONG count)
{
    const ULONG last = owner_->connected() ? static_cast<ULONG>(owner_->child_count()) : 0;
    owner_->position_ = owner_->position_ + count > last ? last : owner_->position_ + count;
    return owner_->position_ >= last ? S_FALSE : S_OK;
}

HRESULT Accessible::Children::Reset()
{
    owner_->position_ = 0;
    return S_OK;
}

HRESULT Accessible::Children::Clone(IEnumVARIANT** copy)
{
    if (!copy)
        return E_POINTER;
    *copy = nullptr;
    Accessible* clone = owner_->make_clone();
    if (!clone)
        return E_OUTOFMEMORY;
    // make_clone must give a new object: its first reference passes to the caller, so there is no
    // AddRef here, and its own position_ lets the two enumerations advance independently.
    clone->position_ = owner_->position_;
    *copy = &clone->children_;
    return S_OK;
}

} // namespace QD
