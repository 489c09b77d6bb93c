#pragma once

// The unit tests' wait for something the message loop lets happen (an
// animation ending, a timer firing, an async update arriving): the loop
// runs in short turns until the condition holds. The limit only keeps a
// hang from stalling the run; a loaded machine may take any time short of
// it. The scenarios have ProgramFixture::RunLoopUntil.

#include <functional>

namespace LoopUntil
{
    // The limit a wait gives up at: a guard against a hang, not a time the
    // awaited thing has to keep.
    constexpr int LIMIT_MS = 60000;

    // True once the condition holds; false when the limit passed first.
    bool Holds (const std::function<bool()>& condition, int limitMs = LIMIT_MS);

    // True once a message posted now has been delivered, and with it every
    // message posted before it (the queue keeps their order).
    bool MessagesDelivered (int limitMs = LIMIT_MS);
}
