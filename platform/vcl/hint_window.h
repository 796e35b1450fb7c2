// The hint window: a borderless pop-up above everything that shows a text
// at a screen rectangle without taking the activation.
#pragma once

#include "platform/vcl/controls.h"

#include <string>

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* owner);
    // Shows the text in the rectangle (screen coordinates).
    virtual void ActivateHint(const TRect& Rect, const std::wstring& AHint);
    virtual void ActivateHintData(const TRect& Rect, const std::wstring& AHint, void* AData);
    // The rectangle (from 0, 0) the text needs within a width.
    virtual TRect CalcHintRect(int MaxWidth, const std::wstring& AHint, void* AData);
    // Hides the window and frees it.
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void Paint() override;
    // The window style asked for a border, which the hint paints itself.
    bool HasBorder() const { return border_; }

private:
    bool border_ = true;
};
