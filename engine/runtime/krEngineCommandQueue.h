#pragma once
// Script lines waiting to run at the end of the frame. Any thread may append (the
// terminal console reads its lines on a thread of its own); the main thread takes
// them out one at a time. The lock is held only while one line goes in or out.
#include "engine/core/base/krString.h"
#include "platform/os/SpinLock.h"

#include <deque>

class krEngineCommandQueue
{
public:
    void Append(const krString& line);
    // The oldest line, or false when the queue is empty.
    bool TakeFirst(krString& line);
    bool IsEmpty();

private:
    os::SpinLock lock_;
    std::deque<krString> lines_;
};
