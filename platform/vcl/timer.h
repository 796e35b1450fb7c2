// A component that fires OnTimer every Interval milliseconds while enabled.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/win/types.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    TNotifyEvent OnTimer;
    // Runs OnTimer (what every tick does).
    virtual void Timer();

private:
    void update_timer();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    UINT_PTR id_ = 0;
};
