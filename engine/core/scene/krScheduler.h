#pragma once
// Timed callbacks in world-step ticks. The next 512 ticks live in a wheel of
// slots that grow on demand and keep their room, so near events soon cost no
// allocation; anything further ahead waits in an ordered map and moves into the
// wheel when its tick comes within reach.
#include <cstdint>
#include <map>
#include <vector>

class krScheduler;

using krScheduledEventHandler = void (*)(void* object, krScheduler& scheduler);

struct krScheduledEvent
{
    void* object;
    krScheduledEventHandler handler;

    // Cancels in place: the record keeps its position and runs a handler that does nothing.
    void Clear();
};

// For a near event the index is its position in the slot; for a far event its sequence
// number within its tick, which becomes its position once it moves into the wheel.
struct krScheduledEventHandle
{
    uint32_t tick = 0;
    int index = 0;
};

class krScheduler
{
public:
    static constexpr uint32_t kWheelSlots = 512;

    krScheduler() = default;
    krScheduler(const krScheduler&) = delete;
    krScheduler& operator=(const krScheduler&) = delete;

    // A delay of 2^31 or more is taken as a negative number from the caller's arithmetic:
    // the time has passed, so the event runs at the next tick.
    krScheduledEventHandle ScheduleIn(void* object, krScheduledEventHandler handler, uint32_t delay);
    // Returns the handle index for the absolute tick.
    int Schedule(void* object, krScheduledEventHandler handler, uint32_t tick);
    void Cancel(krScheduledEventHandle handle);
    // The record of the pending event, near or far, so that its owner can move it
    // to another object; null once its tick has come or for a handle never given.
    krScheduledEvent* FindPending(krScheduledEventHandle handle);
    // The pending far event (tick, sequence), or null when there is none.
    krScheduledEvent* FindEvent(uint32_t tick, int sequence);
    void Tick(float stepLength);

    uint32_t CurrentTick() const { return currentTick_; }
    float Time() const { return time_; }

private:
    // A tick's events in the order they were placed; the position is the index.
    using Slot = std::vector<krScheduledEvent>;

    struct FarKey
    {
        uint32_t tick;
        int sequence;
        auto operator<=>(const FarKey&) const = default;
    };

    int PlaceNear(uint32_t tick, krScheduledEvent event);
    int PlaceFar(uint32_t tick, krScheduledEvent event);
    void MigrateDueEvents();

    std::map<FarKey, krScheduledEvent> overflow_;
    uint32_t currentTick_ = 0;
    float time_ = 0.0f;
    Slot wheel_[kWheelSlots];
};
