/*
 * The pins' out-of-line parts. They set the default that an unconnected data pin reads, build the
 * cleared call pin, and take the call list's slower paths for several targets and for delayed
 * ones. A default is a copier chosen by value size, paired with the address of the type's stored
 * default.
 */
#include "engine/vscript/framework/krScriptPins.h"

namespace
{

// A string, of 0 bytes, gets IgnoreScriptData, so its reader sees only the zeroed buffer.
krScriptDataMethod CopierOf(krScriptValueType type)
{
    switch (ScriptValueBytes(type))
    {
    case 4:
        return &krScriptCopy4;
    case 16:
        return &krScriptCopy16;
    case 48:
        return &krScriptCopy48;
    }
    return &IgnoreScriptData;
}

// Only the types with a stored krScriptDefaultValue give an address; Color and String give null.
const void* DefaultOf(krScriptValueType type)
{
    switch (type)
    {
    case krScriptValueType::Dword:
        return &krScriptDefaultValue::Dword;
    case krScriptValueType::Float:
        return &krScriptDefaultValue::Float;
    case krScriptValueType::Vertex:
        return &krScriptDefaultValue::Vertex;
    case krScriptValueType::Matrix33:
        return &krScriptDefaultValue::Matrix33;
    case krScriptValueType::Matrix34:
        return &krScriptDefaultValue::Matrix34;
    case krScriptValueType::Color:
    case krScriptValueType::String:
        break;
    }
    return nullptr;
}

} // namespace

void IgnoreScriptData(void*, krScheduler&, void*) {}

krScheduledEvent UnconnectedCallPin()
{
    krScheduledEvent pin;
    pin.Clear();
    return pin;
}

void krScriptDataLink::SetDefault(krScriptValueType type)
{
    accessor = CopierOf(type);
    // The copiers only read from their object.
    object = const_cast<void*>(DefaultOf(type));
}

// Only the final target is passed as last, so only it may become a last call; every earlier target
// runs whole before the next.
void krScriptCallList::FireEach(krScheduler& scheduler, int32_t extraDelay) const
{
    // By index: a target run at once may not change the list, but the walk stays
    // sound if it did.
    for (size_t i = 0; i < count_; ++i)
        FireTarget((*this)[i], scheduler, extraDelay, i + 1 == count_);
}

void krScriptCallList::Queue(const krScriptCallTarget& target, krScheduler& scheduler, int32_t extraDelay)
{
    // Queueing is a step too.
    const krScriptLevel step;
    // Past a bound the target is dropped rather than queued.
    if (!step) return;
    // The sum is unsigned, so a negative total wraps. For example, delay -3 with extraDelay 0
    // gives 0xFFFFFFFD, above INT32_MAX, which EventDelay treats as a time already past.
    const uint32_t delay = uint32_t(target.delay) + uint32_t(extraDelay);
    scheduler.ScheduleIn(target.object, target.handler, krScriptRun::EventDelay(scheduler, delay));
}
