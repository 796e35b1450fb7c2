// Answering a modal form that opens later than the next event, such as a
// dialog that a popup menu's item opens.
#pragma once

#include "platform/vcl/forms.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace grid_test {

// Runs answer on the first modal form that opens.
inline void when_modal(std::function<void(TCustomForm*)> answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->Modal()) {
                poll->stop();
                poll->deleteLater();
                answer(Screen->Forms(i));
                return;
            }
    });
    poll->start(5);
}

} // namespace grid_test
