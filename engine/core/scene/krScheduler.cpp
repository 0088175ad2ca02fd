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

// Out of line so that value-initialising a scheduler does not zero the whole wheel.
krScheduler::krScheduler() = default;

krScheduledEvent& krScheduler::Slot::At(uint32_t position)
{
    return position < kSlotEntries ? entries[position] : spill[position - kSlotEntries];
}

krScheduledEventHandle krScheduler::ScheduleIn(void* object, krScheduledEventHandler handler, uint32_t delay)
{
    if (delay > kMaxDelay) delay = 0;
    const uint32_t tick = currentTick + delay;
    const krScheduledEvent event{object, handler};
    return {tick, delay < kWheelSlots ? PlaceNear(tick, event) : PlaceFar(tick, event)};
}

int krScheduler::Schedule(void* object, krScheduledEventHandler handler, uint32_t tick)
{
    // Nearer ticks go to the wheel, so the map never holds an entry that migration would pass over.
    return ScheduleIn(object, handler, tick - currentTick).index;
}

void krScheduler::Cancel(krScheduledEventHandle handle)
{
    const int32_t distance = int32_t(handle.tick - currentTick);
    if (distance < 0 || handle.index < 0) return;
    if (distance >= int32_t(kWheelSlots))
    {
        if (krScheduledEvent* event = FindEvent(handle.tick, handle.index)) event->Clear();
        return;
    }
    Slot& slot = wheel[handle.tick % kWheelSlots];
    if (uint32_t(handle.index) < slot.count) slot.At(uint32_t(handle.index)).Clear();
}

krScheduledEvent* krScheduler::FindEvent(uint32_t tick, int sequence)
{
    auto found = overflow.find({tick, sequence});
    return found == overflow.end() ? nullptr : &found->second;
}

void krScheduler::Tick(float stepLength)
{
    Slot& slot = wheel[currentTick % kWheelSlots];
    // Handlers may append to this very slot; the count is re-read and each event copied
    // before its call because an append can move the spill.
    for (uint32_t i = 0; i < slot.count; ++i)
    {
        const krScheduledEvent event = slot.At(i);
        event.handler(event.object, *this);
    }
    slot.count = 0;
    slot.spill.clear();
    ++currentTick;
    MigrateDueEvents();
    time = float(currentTick) * stepLength;
}

int krScheduler::PlaceNear(uint32_t tick, krScheduledEvent event)
{
    Slot& slot = wheel[tick % kWheelSlots];
    const uint32_t position = slot.count++;
    if (position < kSlotEntries)
        slot.entries[position] = event;
    else
        slot.spill.push_back(event);
    return int(position);
}

int krScheduler::PlaceFar(uint32_t tick, krScheduledEvent event)
{
    // Numbered from the map itself: a tick's far events hold 0, 1, 2 ... until they
    // migrate, and ticks any distance apart never share a counter.
    const auto after = overflow.upper_bound({tick, INT_MAX});
    int sequence = 0;
    if (after != overflow.begin() && std::prev(after)->first.tick == tick)
        sequence = std::prev(after)->first.sequence + 1;
    overflow.emplace_hint(after, FarKey{tick, sequence}, event);
    return sequence;
}

void krScheduler::MigrateDueEvents()
{
    // The slot just emptied belongs to the tick that has now come within reach. Every far
    // event is at least that far ahead, so the due ones lead the map in sequence order and
    // land at positions equal to their sequence numbers.
    const uint32_t dueTick = currentTick + kWheelSlots - 1;
    auto entry = overflow.begin();
    for (; entry != overflow.end() && entry->first.tick == dueTick; ++entry)
        PlaceNear(dueTick, entry->second);
    overflow.erase(overflow.begin(), entry);
}
