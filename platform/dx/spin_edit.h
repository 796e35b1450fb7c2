// The spin edit and the push button of the dialogs: a number between a
// minimum and a maximum, typed or stepped with its arrows.
#pragma once

#include "platform/vcl/stdctrls.h"

class QSpinBox;

class TcxSpinEdit : public TNativeControl {
public:
    explicit TcxSpinEdit(TComponent* owner);

    int Value() const { return value_; }
    // Clamped to the range; a changed value fires OnChange.
    void SetValue(int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetRange(int minimum, int maximum);

    // The value changed, by the user or by SetValue.
    TNotifyEvent OnChange;

protected:
    QWidget* CreateNative() override;
    void SyncNative() override;

private:
    QSpinBox* spin() const;
    int value_ = 0;
    int min_ = 0;
    int max_ = 100;
};

// The push button of the dialogs.
class TcxButton : public TButton {
public:
    explicit TcxButton(TComponent* owner) : TButton(owner) {}
};
