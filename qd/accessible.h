// The library's accessible objects: a reference-counted IAccessible (with a
// minimal IDispatch and an IEnumVARIANT over its children) that leaves the
// window-level questions to the window's standard object and the questions
// about children to a few virtual operations of its heirs.
#pragma once

#include "platform/win/accessibility.h"

namespace QD {

class Accessible : public IAccessible {
public:
    Accessible();
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // The standard object of the window (none for a null window).
    void set_window(HWND window);

    // IUnknown.
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDispatch, answered minimally.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, void** info) override;
    HRESULT GetIDsOfNames(REFIID riid, wchar_t** names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, void* params, VARIANT* result,
                   void* exception, UINT* argument_error) override;

    // IAccessible.
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(LONG* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT get_accFocus(VARIANT* child) override;
    HRESULT get_accSelection(VARIANT* children) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accSelect(LONG flags, VARIANT child) override;
    HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(LONG left, LONG top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT put_accName(VARIANT child, BSTR name) override;
    HRESULT put_accValue(VARIANT child, BSTR value) override;

    // The operations of the heirs.
    virtual Accessible* make_clone() = 0;
    virtual int child_count() = 0;
    virtual BSTR child_name(int id) = 0;
    virtual int child_role(int id) = 0;
    virtual unsigned child_state(int id) = 0;
    virtual int selected_child() = 0;
    // Whether the object still has what it answers for; a disconnected
    // object answers every question with RPC_E_DISCONNECTED.
    virtual bool connected() const { return true; }

protected:
    virtual ~Accessible();

private:
    // The second interface: the enumeration of the child ids.
    class Children final : public IEnumVARIANT {
    public:
        explicit Children(Accessible* owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID riid, void** object) override { return owner_->QueryInterface(riid, object); }
        ULONG AddRef() override { return owner_->AddRef(); }
        ULONG Release() override { return owner_->Release(); }
        HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override;
        HRESULT Skip(ULONG count) override;
        HRESULT Reset() override;
        HRESULT Clone(IEnumVARIANT** copy) override;

    private:
        Accessible* owner_;
    };

    // S_OK for a valid child id (VT_I4, 0 .. child_count), else the error.
    HRESULT check(const VARIANT& child);

    Children children_;
    IAccessible* standard_ = nullptr;
    ULONG refs_ = 1;
    ULONG position_ = 0;
};

} // namespace QD
