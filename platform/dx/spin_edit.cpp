/*
 * Holds the number itself and mirrors it into a QSpinBox. User input arrives through valueChanged
 * and takes the same path as a program's SetValue.
 */
#include "platform/dx/spin_edit.h"

#include "platform/vcl/native_bridge.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

TcxSpinEdit::TcxSpinEdit(TComponent* owner) : TNativeControl(owner)
{
    SetTabStop(true);
    SetBounds(Left(), Top(), 41, 21);
}

QSpinBox* TcxSpinEdit::spin() const
{
    return bridge() ? qobject_cast<QSpinBox*>(bridge()->native()) : nullptr;
}

QWidget* TcxSpinEdit::CreateNative()
{
    auto* box = new QSpinBox();
    QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), box, [this](int value) { SetValue(value); });
    return box;
}

void TcxSpinEdit::SyncNative()
{
    if (QSpinBox* box = spin()) {
        // Without the blocker, setRange could clamp the old number and re-enter SetValue. The
        // range goes first, or the new value would be clamped to the old limits.
        QSignalBlocker block(box);
        box->setRange(min_, max_);
        box->setValue(value_);
    }
}

void TcxSpinEdit::SetRange(int minimum, int maximum)
{
    min_ = minimum;
    // SetRange(10, 5) becomes 10 to 10, as std::clamp needs ordered bounds.
    max_ = std::max(minimum, maximum);
    SyncNative();
}

void TcxSpinEdit::SetValue(int value)
{
    value = std::clamp(value, min_, max_);
    if (value == value_) {
        SyncNative();
        return;
    }
    // Stored before OnChange, so the handler reads the new value.
    value_ = value;
    SyncNative();
    if (OnChange)
        OnChange(this);
}
