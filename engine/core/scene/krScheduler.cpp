#include "engine/core/scene/krScheduler.h"

#include <climits>
#include <iterator>

namespace
{

constexpr uint32_t kMaxDelay = INT32_MAX;

void IgnoreEvent(void*, krScheduler&) {}

} // namespace

void krScheduledEvent::Clear()
{
    object = nullptr;
    handler = &IgnoreEvent;
}

krScheduledEventHandle krScheduler::ScheduleIn(void* object, krScheduledEventHandler handler, uint32_t delay)
{
    if (delay > kMaxDelay) delay = 0;
    const uint32_t tick = currentTick_ + delay;
    const krScheduledEvent event{object, handler};
    return {tick, delay < kWheelSlots ? PlaceNear(tick, event) : PlaceFar(tick, event)};
}

int krScheduler::Schedule(void* object, krScheduledEventHandler handler, uint32_t tick)
{
    // Nearer ticks go to the wheel, so the map never holds an entry that migration would pass over.
    return ScheduleIn(object, handler, tick - currentTick_).index;
}

void krScheduler::Cancel(krScheduledEventHandle handle)
{
    if (krScheduledEvent* event = FindPending(handle)) event->Clear();
}

krScheduledEvent* krScheduler::FindPending(krScheduledEventHandle handle)
{
    const int32_t distance = int32_t(handle.tick - currentTick_);
    if (distance < 0 || handle.index < 0) return nullptr;
    if (distance >= int32_t(kWheelSlots)) return FindEvent(handle.tick, handle.index);
    Slot& slot = wheel_[handle.tick % kWheelSlots];
    return size_t(handle.index) < slot.size() ? &slot[size_t(handle.index)] : nullptr;
}

krScheduledEvent* krScheduler::FindEvent(uint32_t tick, int sequence)
{
    auto found = overflow_.find({tick, sequence});
    return found == overflow_.end() ? nullptr : &found->second;
}

void krScheduler::Tick(float stepLength)
{
    Slot& slot = wheel_[currentTick_ % kWheelSlots];
    // Handlers may append to this very slot; the size is re-read and each event copied
    // before its call because an append can move the entries.
    for (size_t i = 0; i < slot.size(); ++i)
    {
        const krScheduledEvent event = slot[i];
        event.handler(event.object, *this);
    }
    // Keeps its room for the tick that comes round next.
    slot.clear();
    ++currentTick_;
    MigrateDueEvents();
    time_ = float(currentTick_) * stepLength;
}

int krScheduler::PlaceNear(uint32_t tick, krScheduledEvent event)
{
    Slot& slot = wheel_[tick % kWheelSlots];
    slot.push_back(event);
    return int(slot.size() - 1);
}

int krScheduler::PlaceFar(uint32_t tick, krScheduledEvent event)
{
    // Numbered from the map itself: a tick's far events hold 0, 1, 2 ... until they
    // migrate, and ticks any distance apart never share a counter.
    const auto after = overflow_.upper_bound({tick, INT_MAX});
    int sequence = 0;
    if (after != overflow_.begin() && std::prev(after)->first.tick == tick)
        sequence = std::prev(after)->first.sequence + 1;
    overflow_.emplace_hint(after, FarKey{tick, sequence}, event);
    return sequence;
}

void krScheduler::MigrateDueEvents()
{
    // The slot just emptied belongs to the tick that has now come within reach. Every far
    // event is at least that far ahead, so the due ones lead the map in sequence order and
    // land at positions equal to their sequence numbers.
    const uint32_t dueTick = currentTick_ + kWheelSlots - 1;
    auto entry = overflow_.begin();
    for (; entry != overflow_.end() && entry->first.tick == dueTick; ++entry)
        PlaceNear(dueTick, entry->second);
    overflow_.erase(overflow_.begin(), entry);
}
