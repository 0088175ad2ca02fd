/*
 * Reads animation settings from a property table and advances animated values one update at a
 * time. Index commands and key indices choose which target applies. LerpStep moves a value by a
 * share of the distance within per-second bounds, LinearStep moves it at a fixed rate or over a
 * set time, and SmoothStep follows a smoothstep curve driven by a progress value the caller keeps.
 * Every stored result goes through StoreFinite, so a non-finite step leaves the old value in
 * place.
 */
#include "engine/menu/krMenuInterpolation.h"

#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFinite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{

constexpr size_t kMaxChannels = 4;

bool CommandGiven(const krPropertyTable& properties, const char16_t* name)
{
    // A command counts as given when its value reads as a nonzero integer, and an absent property
    // reads as 0.
    return properties.Get(name).GetInt(0) != 0;
}

void StoreAll(std::span<float> current, std::span<const float> values)
{
    for (size_t i = 0; i < current.size(); ++i)
        StoreFinite(current[i], values[i]);
}

int32_t ActiveFlag(const krGameMenuUpdateData& record)
{
    return record.item != nullptr && record.item->active ? 1 : 0;
}

} // namespace

const krString& AnimationName(const krPropertyTable& properties)
{
    return properties.Get(u"Name").GetValue();
}

krIndexCommand ReadIndexCommand(const krPropertyTable& properties)
{
    krIndexCommand command;
    if (CommandGiven(properties, u"ClearReference"))
        command.kind = krIndexCommand::Clear;
    else if (CommandGiven(properties, u"SetIndex"))
        command.kind = krIndexCommand::Set;
    else if (CommandGiven(properties, u"IncIndex"))
        command.kind = krIndexCommand::Increment;
    else if (CommandGiven(properties, u"DecIndex"))
        command.kind = krIndexCommand::Decrement;
    // Set defaults to index 0, while the other commands step by 1 unless Index says otherwise.
    command.index = properties.Get(u"Index").GetInt(command.kind == krIndexCommand::Set ? 0 : 1);
    command.wrap = properties.Get(u"Wrap").GetInt(10000000);
    return command;
}

int32_t WrapIndex(int32_t index, int64_t step, int32_t wrap)
{
    const int64_t moved = int64_t(index) + step;
    if (wrap < 1) return int32_t(std::clamp<int64_t>(moved, 0, std::numeric_limits<int32_t>::max()));
    // The double modulo keeps negative indices in range. For example, index 1 with step -3 and
    // wrap 5 gives -2 % 5 = -2, and then (-2 + 5) % 5 = 3.
    return int32_t((moved % wrap + wrap) % wrap);
}

krInterpolator ReadInterpolator(const krPropertyTable& properties)
{
    const krString& name = properties.Get(u"Interpolator").GetValue();
    if (name.EqualsW(u"Linear")) return krInterpolator::Linear;
    if (name.EqualsW(u"Lerp")) return krInterpolator::Lerp;
    if (name.EqualsW(u"Smooth")) return krInterpolator::Smooth;
    return krInterpolator::None;
}

int32_t LerpKeyIndex(const krPropertyTable& properties, const krGameMenuUpdateData& record,
                     int32_t referenceIndex)
{
    // A value of -2 marks an absent Index, so the key follows the item's active flag. A value of
    // -1 asks for the reference index first, then Default, then the active flag.
    const int32_t index = properties.Get(u"Index").GetInt(-2);
    if (index == -2) return ActiveFlag(record);
    if (index != -1) return index;
    if (referenceIndex != -1) return referenceIndex;
    const krProperty& fallback = properties.Get(u"Default");
    return fallback.IsPresent() ? fallback.GetInt(0) : ActiveFlag(record);
}

krLerpLimits ReadLerpLimits(const krPropertyTable& properties, float dt, float defaultMin)
{
    // All three limits are given per second and become per-update amounts by multiplying with dt.
    return {properties.Get(u"Mult").GetFloat(0.0f) * dt, properties.Get(u"Min").GetFloat(defaultMin) * dt,
            properties.Get(u"Max").GetFloat(1000000.0f) * dt};
}

float LerpStep(float current, float target, const krLerpLimits& limits)
{
    // Written so that a share that is not a number moves nothing, as one below 0.
    const float share = limits.mult > 0.0f ? std::min(limits.mult, 1.0f) : 0.0f;
    const float distance = target - current;
    const float length = std::fabs(distance);
    const float span = share * length;
    const float sign = distance > 0.0f ? 1.0f : distance < 0.0f ? -1.0f : 0.0f;
    float step = 0.0f;
    // Take limits already scaled to mult 0.1, least 0.5 and most 2. Moving from 0 toward 10 gives
    // a span of 1, which lies within the bounds, so the value becomes 1. Moving toward 3 gives a
    // span of 0.3, which is below least, so the value moves 0.5. Moving toward 0.2 moves only the
    // remaining 0.2.
    if (span > limits.most)
        step = sign * limits.most;
    else if (limits.least > span)
        step = sign * std::min(limits.least, length);
    else
        step = share * distance;
    return current + step;
}

void LinearStep(std::span<float> current, std::span<const float> start, std::span<const float> end,
                std::span<const float> perFrame, std::optional<float> time, float dt)
{
    float now = 0.0f;
    float span = 0.0f;
    for (size_t i = 0; i < current.size(); ++i)
    {
        // now is the squared distance of the current value from start, and span is the squared
        // length of the whole run.
        now += (start[i] - current[i]) * (start[i] - current[i]);
        span += (start[i] - end[i]) * (start[i] - end[i]);
    }
    std::array<float, kMaxChannels> next{};
    for (size_t i = 0; i < current.size(); ++i)
        if (!time)
            next[i] = current[i] + perFrame[i];
        else if (*time > 0.0f)
            next[i] = current[i] + (end[i] - start[i]) / *time * dt;
        else
            // No length to divide by: the run is at its end at once.
            next[i] = end[i];
    // Once the value is farther from start than end is, it jumps back to start, so the run
    // repeats.
    if (now > span) std::copy(start.begin(), start.end(), next.begin());
    StoreAll(current, next);
}

void SmoothStep(std::span<float> current, float& smoothTime, std::span<const float> start,
                std::span<const float> end, float time, float dt)
{
    if (smoothTime < 0.0f) return;
    // A run without a length is past its end at once.
    const float progress = time > 0.0f ? smoothTime + dt / time : 2.0f;
    const float u = progress < 0.0f ? 0.0f : std::min(progress, 1.0f);
    const float f = u * u * (3.0f - 2.0f * u);
    std::array<float, kMaxChannels> next{};
    for (size_t i = 0; i < current.size(); ++i)
        next[i] = start[i] + (end[i] - start[i]) * f;
    StoreAll(current, next);
    // Going past 1 sets smoothTime to -1, which makes every later call return at once until the
    // caller resets it.
    if (progress > 1.0f)
        smoothTime = -1.0f;
    else
        StoreFinite(smoothTime, progress);
}

std::optional<float> LinearTime(const krPropertyTable& properties)
{
    const krProperty& time = properties.Get(u"Time");
    // A Time of -1 means the same as no Time, and LinearStep then adds perFrame on each update.
    if (!time.IsPresent() || time.GetFloat(0.0f) == -1.0f) return std::nullopt;
    return time.GetFloat(0.0f);
}
