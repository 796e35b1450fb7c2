// Two small controls for the tests: an edit that logs its keys and a
// button that answers Enter or Esc as a default or cancel button.
#pragma once

#include "platform/vcl/forms.h"

#include <cwctype>
#include <string>

// A minimal edit: takes the focus by tab, records keys and characters.
class TestEdit : public TCustomControl {
public:
    explicit TestEdit(TComponent* owner) : TCustomControl(owner)
    {
        SetTabStop(true);
        SetColor(clWindow);
    }
    std::wstring log;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_GETDLGCODE) {
            m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        }
        TCustomControl::WndProc(m);
    }

protected:
    void KeyDown(WORD& key, TShiftState shift) override
    {
        log += L"[" + std::to_wstring(key) + (shift.Contains(ssShift) ? L"S" : L"") +
               (shift.Contains(ssCtrl) ? L"C" : L"") + L"]";
        TCustomControl::KeyDown(key, shift);
    }
    void KeyPress(wchar_t& key) override
    {
        log += key;
        TCustomControl::KeyPress(key);
    }
};

// A minimal button: Enter reaches the default one, Esc the cancel one.
class TestButton : public TCustomControl {
public:
    explicit TestButton(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
    bool is_default = false;
    bool is_cancel = false;
    TModalResult result = mrNone;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == CM_DIALOGKEY && ((m.WParam == VK_RETURN && is_default) || (m.WParam == VK_ESCAPE && is_cancel))) {
            Click();
            m.Result = 1;
            return;
        }
        // Alt and the underlined letter of the caption press the button.
        if (m.Msg == CM_DIALOGCHAR) {
            std::wstring caption = Caption();
            auto amp = caption.find(L'&');
            if (amp != std::wstring::npos && amp + 1 < caption.size() &&
                std::towupper(caption[amp + 1]) == std::towupper(static_cast<wchar_t>(m.WParam)) &&
                (m.LParam & 0x20000000)) {
                Click();
                m.Result = 1;
                return;
            }
        }
        TCustomControl::WndProc(m);
    }
    void Click() override
    {
        TCustomControl::Click();
        if (result != mrNone)
            if (TCustomForm* f = GetParentForm(this))
                f->SetModalResult(result);
    }

protected:
    void Paint() override
    {
        TRect r = ClientRect();
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(r);
        Frame3D(Canvas(), r, clBtnHighlight, clBtnShadow, 1);
        Canvas()->Font()->Assign(*Font());
        Canvas()->Brush()->SetStyle(bsClear);
        std::wstring text = Caption();
        TRect tr = ClientRect();
        Canvas()->TextRect(tr, text, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
    }
};

