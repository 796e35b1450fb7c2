// Accessibility stand-in: strings, the WM_GETOBJECT hand-over, the standard
// object of a widget, and event hooks.
#include "platform/win/accessibility.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Asks about the object itself, as opposed to one of its numbered children.
VARIANT Self()
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

TEST(Accessibility, StringsKeepTheirLengthAndEmbeddedZeros)
{
    // The length is given, so the zero in the middle is an ordinary character. Functions that stop
    // at the first zero would see only "a".
    BSTR text = SysAllocStringLen(L"a\0b", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::wstring(text, 3), std::wstring(L"a\0b", 3));
    // A terminator stands after the counted characters, at index 3, and is not part of the length.
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"held");
    // Clearing the variant also frees the string it holds, so there is no SysFreeString for it
    // here.
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(Accessibility, StandardObjectAnswersFromTheWidgetAndOnlyWhileItLives)
{
    // The parent is never shown, which is why the state below contains the invisible flag; the
    // focusable flag comes from the focus policy.
    QWidget parent;
    auto* window = new QWidget(&parent);
    window->setWindowTitle("Panel");
    window->setFocusPolicy(Qt::StrongFocus);
    IAccessible* acc = nullptr;
    EXPECT_EQ(CreateStdAccessibleObject(nullptr, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&acc)),
              E_INVALIDARG);
    // This is an assertion because all the calls below go through the pointer it fills.
    ASSERT_EQ(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&acc)), S_OK);
    VARIANT role, state;
    EXPECT_EQ(acc->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(acc->get_accState(Self(), &state), S_OK);
    EXPECT_EQ(static_cast<DWORD>(state.lVal), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE);
    BSTR name = nullptr;
    EXPECT_EQ(acc->get_accName(Self(), &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"Panel");
    // The name is handed over to the caller, who has to free it.
    SysFreeString(name);
    IDispatch* up = nullptr;
    EXPECT_EQ(acc->get_accParent(&up), S_OK);
    ASSERT_NE(up, nullptr);
    // The parent object comes with a reference of its own, which is given back here.
    up->Release();
    VARIANT other;
    other.vt = VT_I4;
    // The widget has no numbered children, so a child id other than self is refused.
    other.lVal = 3;
    EXPECT_EQ(acc->get_accName(other, &name), E_INVALIDARG);
    // The accessible object outlives its widget. It must notice the deletion and answer that it is
    // disconnected, and it still needs its own Release.
    delete window;
    EXPECT_EQ(acc->get_accState(Self(), &state), RPC_E_DISCONNECTED);
    acc->Release();
}

// Counts references without ever deleting itself, so it can live on the stack and be looked at
// after any call. The first reference stands for the test.
struct Counted final : IUnknown {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // Only IUnknown is offered, which lets the last check of the test below ask for an
        // interface that is missing.
        if (riid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST(Accessibility, AnAnswerHoldsOneReferenceUntilTaken)
{
    Counted object;
    // The answer is a number that can travel as a message result, so it must keep the object alive
    // itself: the count goes from 1 to 2.
    LRESULT answer = LresultFromObject(IID_IUnknown, 0, &object);
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(LresultFromObject(IID_IUnknown, 0, &object), answer);
    EXPECT_EQ(object.refs, 2u) << "one reference however often answered";
    void* taken = nullptr;
    EXPECT_EQ(ObjectFromLresult(12345, IID_IUnknown, 0, &taken), E_INVALIDARG);
    // The reference held by the answer passes to the taker, so the count stays at 2. The answer is
    // used up by this, and taking it again fails.
    EXPECT_EQ(ObjectFromLresult(answer, IID_IUnknown, 0, &taken), S_OK);
    EXPECT_EQ(taken, &object);
    EXPECT_EQ(object.refs, 2u) << "the client's reference";
    EXPECT_EQ(ObjectFromLresult(answer, IID_IUnknown, 0, &taken), E_INVALIDARG);
    EXPECT_LT(LresultFromObject(IID_IAccessible, 0, &object), 0) << "an interface the object lacks";
}

// A hook callback is a plain function without user data, so the log and the hook to remove are
// globals.
std::vector<std::string> heard;
HWINEVENTHOOK self_removing = nullptr;

void Record(HWINEVENTHOOK hook, DWORD event, HWND, LONG, LONG child, DWORD, DWORD)
{
    heard.push_back((event == EVENT_OBJECT_FOCUS ? "focus " : "select ") + std::to_string(child));
    // The hook removes itself while its own event is being delivered, which the delivery loop has
    // to survive.
    if (hook == self_removing)
        UnhookWinEvent(hook);
}

TEST(Accessibility, HooksHearTheEventsOfTheirRange)
{
    heard.clear();
    HWINEVENTHOOK focus = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, Record, 0, 0, 0);
    // This range covers both events, so the selection reaches only this hook, which then removes
    // itself. The focus event with child 8 is therefore heard once, by the first hook; with both
    // alive it would be logged twice.
    self_removing = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, Record, 0, 0, 0);
    NotifyWinEvent(EVENT_OBJECT_SELECTION, nullptr, OBJID_CLIENT, 7);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, 8);
    EXPECT_EQ(heard, (std::vector<std::string>{"select 7", "focus 8"}));
    EXPECT_TRUE(UnhookWinEvent(focus));
    EXPECT_FALSE(UnhookWinEvent(focus));
    // With both hooks gone this event must add nothing to the two entries.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, 9);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
