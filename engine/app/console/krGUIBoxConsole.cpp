/*
 * Lines are queued under a spin lock and shown one at a time in error boxes by a worker thread.
 * Output only enqueues and sets the event. The worker empties the queue, then waits on the event.
 * It stops once it finds the queue empty with closing set.
 */
#include "engine/app/console/krGUIBoxConsole.h"

#include "engine/core/console/krConsoleHub.h"
#include "platform/os/MessageBox.h"

krGUIBoxConsole::krGUIBoxConsole()
{
    SetName(krString(u"krEngine GUI box console"));
    shower_.Start(&ShowBoxes, this, 0.5f);
}

krGUIBoxConsole::~krGUIBoxConsole()
{
    // Leaving the hub first means no new line can be queued while the worker is being told to
    // stop.
    if (krConsoleHub* hub = GetOwnerHub())
        while (hub->RemoveSink(this) != 0)
        {
        }
    {
        os::SpinLockGuard guard(lock_);
        closing_ = true;
    }
    wake_.Set();
    shower_.Join();
    // Lines left only when no thread could be made.
    ShowQueued();
}

void krGUIBoxConsole::Output(const krString& text)
{
    {
        os::SpinLockGuard guard(lock_);
        queued_.push_back(text);
    }
    wake_.Set();
}

int32_t krGUIBoxConsole::ShowBoxes(krThread*, void* sink)
{
    auto* self = static_cast<krGUIBoxConsole*>(sink);
    while (self->ShowQueued())
        self->wake_.Wait();
    return 0;
}

bool krGUIBoxConsole::ShowQueued()
{
    const std::string caption = GetName().ToUtf8();
    for (;;)
    {
        krString text;
        {
            os::SpinLockGuard guard(lock_);
            if (queued_.empty()) return !closing_;
            text = queued_.front();
            queued_.pop_front();
        }
        // The box is shown outside the lock, so Output can keep queuing while the box waits for
        // the user.
        os::ShowErrorBox(caption, text.ToUtf8());
    }
}
