#pragma once
// The pins inside node states. A call pin out is a scheduler event record
// {object, handler} (cleared: it does nothing); a list of them carries a delay per
// target. A data pin in is {accessor, object}, read through a buffer that holds
// any value type, so a link to a pin of another type can never write past the
// reader's value.
#include "engine/core/scene/krScheduler.h"
#include "engine/vscript/framework/krScriptRun.h"
#include "engine/vscript/framework/krScriptValues.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

using krScriptCallMethod = krScheduledEventHandler;
// Writes the pin's value at value (a Set... pin reads it instead).
using krScriptDataMethod = void (*)(void* object, krScheduler& scheduler, void* value);

// Bytes of the largest value a data pin carries.
inline constexpr size_t kScriptValueBufferBytes = 48;

// What a Get... pin writes at value.
template <class T> void WriteScriptValue(void* value, const T& result)
{
    std::memcpy(value, &result, sizeof(T));
}

// A data method that leaves the value as it is.
void IgnoreScriptData(void* object, krScheduler& scheduler, void* value);

// The default of every single call pin: no object, a handler that does nothing.
krScheduledEvent UnconnectedCallPin();

// Runs the pin's target with all it calls before it returns.
inline void FireCallPin(const krScheduledEvent& pin, krScheduler& scheduler)
{
    krScriptRun::Call(pin.object, pin.handler, scheduler);
}

// The same as the caller's last act, which takes no level (see krScriptRun).
inline void FireLastCallPin(const krScheduledEvent& pin, krScheduler& scheduler)
{
    krScriptRun::CallLast(pin.object, pin.handler, scheduler);
}

struct krScriptDataLink
{
    krScriptDataMethod accessor = &IgnoreScriptData;
    void* object = nullptr;

    // The copy of the type's default value.
    void SetDefault(krScriptValueType type);

    // Starts from zero bytes: a source that writes less (or nothing) is seen
    // with zeros behind what it wrote.
    template <class T> T Read(krScheduler& scheduler) const
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kScriptValueBufferBytes);
        alignas(16) unsigned char buffer[kScriptValueBufferBytes] = {};
        if (const krScriptLevel level; level) accessor(object, scheduler, buffer);
        T value;
        std::memcpy(&value, buffer, sizeof(T));
        return value;
    }
};

struct krScriptCallTarget
{
    void* object = nullptr;
    krScriptCallMethod handler = nullptr;
    // Ticks after the firing.
    int32_t delay = 0;
};

// The first target lies in the list itself: a relay to one target, the common
// case, reaches it without a further load.
class krScriptCallList
{
public:
    size_t Count() const { return count_; }
    const krScriptCallTarget& operator[](size_t index) const
    {
        return index == 0 ? first_ : rest_[index - 1];
    }
    void Add(const krScriptCallTarget& target)
    {
        if (count_++ == 0)
            first_ = target;
        else
            rest_.push_back(target);
    }
    void Reserve(size_t count) { rest_.reserve(count > 0 ? count - 1 : 0); }

    // Each target in order: at once when its delay and extraDelay add up to 0,
    // else queued that many ticks ahead. The caller's last act: the last
    // target is a last call (see krScriptRun).
    void FireAll(krScheduler& scheduler, int32_t extraDelay) const
    {
        // The compiled relay's case needs no frame of its own.
        if (count_ == 1 && uint32_t(first_.delay) + uint32_t(extraDelay) == 0)
            return krScriptRun::CallLast(first_.object, first_.handler, scheduler);
        FireEach(scheduler, extraDelay);
    }
    // The one target at index, as the caller's last act; nothing for an index
    // past the end.
    void Fire(size_t index, krScheduler& scheduler, int32_t extraDelay) const
    {
        if (index < count_) FireTarget((*this)[index], scheduler, extraDelay, true);
    }

private:
    static void FireTarget(const krScriptCallTarget& target, krScheduler& scheduler, int32_t extraDelay,
                           bool last)
    {
        if (uint32_t(target.delay) + uint32_t(extraDelay) != 0)
            Queue(target, scheduler, extraDelay);
        else if (last)
            krScriptRun::CallLast(target.object, target.handler, scheduler);
        else
            krScriptRun::Call(target.object, target.handler, scheduler);
    }
    [[gnu::noinline]] void FireEach(krScheduler& scheduler, int32_t extraDelay) const;
    [[gnu::noinline]] static void Queue(const krScriptCallTarget& target, krScheduler& scheduler,
                                        int32_t extraDelay);

    krScriptCallTarget first_;
    size_t count_ = 0;
    std::vector<krScriptCallTarget> rest_;
};
