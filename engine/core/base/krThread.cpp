/*
 * Maps a 0 to 1 priority onto the OS thread levels and wraps an os::Thread; the started body gives
 * fn its own krThread naming the running thread.
 */
#include "engine/core/base/krThread.h"

os::ThreadPriority MapThreadPriority(float priority)
{
    if (priority == 0.0f) return os::ThreadPriority::Idle;
    // Negative values land here too, as BelowNormal; values between 0.99 and 1, above 1, or NaN
    // fall through to Normal.
    if (priority <= 0.33f) return os::ThreadPriority::BelowNormal;
    if (priority <= 0.66f) return os::ThreadPriority::Normal;
    if (priority <= 0.99f) return os::ThreadPriority::AboveNormal;
    if (priority == 1.0f) return os::ThreadPriority::TimeCritical;
    return os::ThreadPriority::Normal;
}

krThread& krThread::Start(Function fn, void* user, float priority)
{
    Release();
    auto body = [fn, user]() -> int32_t
    {
        // This handle records the running thread and goes when fn returns.
        krThread self;
        self.record_ = std::make_unique<os::Thread>(os::Thread::Current());
        return fn(&self, user);
    };
    record_ = std::make_unique<os::Thread>(os::Thread::Start(body, MapThreadPriority(priority)));
    return *this;
}

void krThread::SetPriority(float priority)
{
    if (record_) record_->SetPriority(MapThreadPriority(priority));
}

int32_t krThread::Join()
{
    // Without a started thread this returns 0.
    return record_ ? record_->Join() : 0;
}

void krThread::Release()
{
    record_.reset();
}
