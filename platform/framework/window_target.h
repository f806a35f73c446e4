#pragma once

// What the message queue delivers to: one object per desktop window of the tool (a form, a popup).
// Input from the desktop goes to the target of its window; a target with a pending paint gets
// PaintWindow when nothing else waits in the queue.

#include "platform/desktop/desktop.h"

namespace fw {

class WindowTarget {
public:
    // One desktop event for the target's window. Must not let an exception escape: a target hands
    // what its handlers throw to the application's default exception handling.
    virtual void HandleEvent(const desktop::Event&) = 0;
    // Paints what is invalid and presents it.
    virtual void PaintWindow() = 0;
    // Ends a capture or grab that the window holds (the default exception handling's first step).
    virtual void CancelWindowMode() { }

protected:
    ~WindowTarget() = default;
};

} // namespace fw
