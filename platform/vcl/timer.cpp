// Timers on thread timers of the message layer.
#include "platform/vcl/timer.h"
#include "platform/vcl/control_widget.h"

#include <map>

namespace {

std::map<UINT_PTR, TTimer*>& timers()
{
    static std::map<UINT_PTR, TTimer*> map;
    return map;
}

// Looks the timer up by its id, so a tick that comes after its entry was erased finds nothing and
// does nothing.
void tick(HWND, UINT, UINT_PTR id, DWORD)
{
    auto it = timers().find(id);
    if (it != timers().end()) {
        TTimer* t = it->second;
        run_guarded(t, [t] { t->Timer(); });
    }
}

} // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer()
{
    // With the flag cleared first, update_timer only kills the timer and sets no new one.
    enabled_ = false;
    update_timer();
}

void TTimer::SetEnabled(bool value)
{
    if (value != enabled_) {
        enabled_ = value;
        update_timer();
    }
}

void TTimer::SetInterval(unsigned ms)
{
    if (ms != interval_) {
        interval_ = ms;
        update_timer();
    }
}

void TTimer::Timer()
{
    if (OnTimer)
        OnTimer(this);
}

// Ends the running timer before setting another, so one component never has two; id_ is 0 while
// none runs.
void TTimer::update_timer()
{
    if (id_) {
        KillTimer(nullptr, id_);
        timers().erase(id_);
        id_ = 0;
    }
    if (enabled_ && interval_ > 0 && OnTimer) {
        id_ = SetTimer(nullptr, 0, interval_, tick);
        if (id_)
            timers()[id_] = this;
    }
}
