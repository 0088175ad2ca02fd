#pragma once
// Shows every console line it receives in a modal error box (colour codes as
// written). A box waits for the user, so the lines are handed to a thread of the
// sink's own: printing threads never wait for a box, and no box is shown while
// the hub's lock is held.
#include "engine/core/base/krThread.h"
#include "engine/core/console/krConsoleSink.h"
#include "platform/os/Event.h"
#include "platform/os/SpinLock.h"

#include <deque>

class krGUIBoxConsole : public krConsoleSink
{
public:
    krGUIBoxConsole();
    // Leaves the hub, then returns once every line received has been shown.
    ~krGUIBoxConsole() override;

    void Output(const krString& text) override;

private:
    static int32_t ShowBoxes(krThread* self, void* sink);
    // Shows queued lines until none is left; false when the sink is closing.
    bool ShowQueued();

    os::SpinLock lock_;
    std::deque<krString> queued_;
    bool closing_ = false;
    os::Event wake_{true};
    krThread shower_;
};
