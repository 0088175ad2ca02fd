#pragma once
// What the sliding and fade functions share: the index commands their links
// and scripts send to a named reference, and the three ways a reference moves
// towards its key values each frame ("Linear", "Lerp", "Smooth"), over as many
// channels as the reference has (x and y, or red, green, blue and alpha). The
// steps are float and keep the order in which they are written, so a run
// lands on the same frames wherever it runs.
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/menu/krMenuReferenceTable.h"

#include <cstdint>
#include <optional>
#include <span>

// The first present, nonzero command of a link: "ClearReference", "SetIndex",
// "IncIndex" or "DecIndex", with "Index" and "Wrap".
struct krIndexCommand
{
    enum Kind
    {
        None,
        Clear,
        Set,
        Increment,
        Decrement,
    };
    Kind kind = None;
    // The value of Set; the step of Increment and Decrement.
    int32_t index = 0;
    int32_t wrap = 10000000;
};

// The "Name" an animated item's references are filed under.
const krString& AnimationName(const krPropertyTable& properties);

krIndexCommand ReadIndexCommand(const krPropertyTable& properties);

// index + step within [0, wrap), in 64 bits, so that any step wraps and no
// step reaches -1 (none chosen); a wrap below 1 does not wrap and keeps the
// index within 0 and the largest index.
int32_t WrapIndex(int32_t index, int64_t step, int32_t wrap);

// The link's command on its name's reference. A missing reference is made
// with the index a step from 0 gives.
template <class Record>
void RunIndexCommand(krMenuReferenceTable<Record>& table, const krPropertyTable& properties)
{
    const krIndexCommand command = ReadIndexCommand(properties);
    const krString& name = properties.Get(u"Name").GetValue();
    switch (command.kind)
    {
    case krIndexCommand::None:
        return;
    case krIndexCommand::Clear:
        table.Clear(name);
        return;
    case krIndexCommand::Set:
        table.SetIndex(name, command.index);
        return;
    case krIndexCommand::Increment:
    case krIndexCommand::Decrement:
        break;
    }
    const Record* found = table.Find(name);
    const int64_t step =
        command.kind == krIndexCommand::Increment ? int64_t(command.index) : -int64_t(command.index);
    table.SetIndex(name, WrapIndex(found != nullptr ? found->index : 0, step, command.wrap));
}

enum class krInterpolator
{
    None,
    Linear,
    Lerp,
    Smooth,
};
// "Interpolator", compared without regard to case; None for any other word.
krInterpolator ReadInterpolator(const krPropertyTable& properties);

// The key a "Lerp" link aims at: "Index" (default -2); -2 is the item's active
// flag, -1 the reference's index, and when that is -1 too "Default" or else
// the active flag.
int32_t LerpKeyIndex(const krPropertyTable& properties, const krGameMenuUpdateData& record,
                     int32_t referenceIndex);

// One frame's limits of a "Lerp" move: "Mult", "Min" and "Max" per second.
struct krLerpLimits
{
    float mult = 0.0f;
    float least = 0.0f;
    float most = 0.0f;
};
krLerpLimits ReadLerpLimits(const krPropertyTable& properties, float dt, float defaultMin);

// current moved towards target by the share mult of the distance, but by no
// more than most and no less than least (or the whole remainder when that is
// shorter), so that it stops on the target.
float LerpStep(float current, float target, const krLerpLimits& limits);

// A constant-speed run from start to end that starts again at start once it
// has passed the end. Without a time perFrame is added each frame instead; a
// time that is not above 0 reaches the end at once.
void LinearStep(std::span<float> current, std::span<const float> start, std::span<const float> end,
                std::span<const float> perFrame, std::optional<float> time, float dt);

// One eased run from start to end over time seconds, computed from the start:
// smoothTime goes from 0 to 1 and becomes -1 once the run has ended.
void SmoothStep(std::span<float> current, float& smoothTime, std::span<const float> start,
                std::span<const float> end, float time, float dt);

// "Time" of a "Linear" link; none when absent or -1 (a step per frame).
std::optional<float> LinearTime(const krPropertyTable& properties);
