/*
 * Keeps one countdown per node. OnTrigger starts it at the stored length, and each world step
 * passed to OnUpdateMessage subtracts the step time in Update. The step that reaches zero stops
 * the countdown and fires the links, while Reset stops it without firing. GetTimeText formats the
 * progress for text requests: decimal seconds up to 60 seconds, m:ss beyond that.
 */
#include "game/missions/logic/krTimeTrigger.h"

#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// A zero length still runs for one step. OnTrigger starts at no less than this, so the next Update
// with any positive step fires.
constexpr float kShortestCountdown = 1e-9f;
// Lengths of at most this many seconds are shown as seconds with tenths, longer ones as minutes
// and seconds.
constexpr float kSecondsShownWithTenths = 60.0f;

// "m:ss" of a non-negative time; values that do not fit an int stop at its largest.
krString MinutesAndSeconds(float value)
{
    // Negative input, and NaN through std::max, shows as 0:00.
    const double seconds = std::max(0.0, double(value));
    // The minute count is capped at INT_MAX so the int cast cannot overflow. For example, 125.7
    // seconds gives 2 minutes.
    const double minutes = std::min(std::trunc(seconds / 60.0), double(INT_MAX));
    // The clamp keeps a rounding error from producing 60. With 125.7 seconds, 5 seconds are left.
    const int32_t rest = int32_t(std::clamp(std::trunc(seconds - 60.0 * minutes), 0.0, 59.0));
    // Seconds under ten get a leading zero, so 125.7 seconds becomes 2:05.
    return krString::Format(rest >= 10 ? u"%d:%d" : u"%d:0%d", int32_t(minutes), rest);
}
} // namespace

void krTimeTrigger::DeclareMessages(krMessageDeclarer<krTimeTrigger>& messages)
{
    messages.Handle<krTriggerReset, &krTimeTrigger::Reset>();
    messages.Handle<krUpdate, &krTimeTrigger::OnUpdateMessage>();
    messages.Handle<krTriggerMessage, &krTimeTrigger::OnTrigger>();
    messages.Handle<krTriggerText, &krTimeTrigger::GetTimeText>();
}

template <class Fields> void krTimeTrigger::ListFields(Fields& fields)
{
    fields.Float(time);
}

void krTimeTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krTimeTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    // A length that is not a finite positive number counts as none: one step.
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    // The base record is read after the node's own length.
    krTrigger::Read(reader);
}

void krTimeTrigger::Reset()
{
    // No firing is needed to stop, because Update ignores a zero remainder.
    remaining = 0.0f;
}

void krTimeTrigger::Update(const krUpdateData& step)
{
    // A zero or NaN remainder means the countdown is stopped.
    if (!(remaining > 0.0f)) return;
    const float left = remaining - step.stepTime;
    // For example, 0.5 left and a 0.2 step leave 0.3, while a 0.6 step ends the countdown.
    if (left > 0.0f)
    {
        remaining = left;
        return;
    }
    // The remainder is cleared before Fire, so a link that fires this node again restarts the
    // countdown and that restart is not overwritten afterwards.
    remaining = 0.0f;
    Fire(false);
}

void krTimeTrigger::OnTrigger(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    // Firing while the countdown runs restarts it from the full length. The enabled check guards
    // only starting, not a countdown already under way.
    remaining = std::max(time, kShortestCountdown);
}

void krTimeTrigger::GetTimeText(krTriggerTextData& request) const
{
    // While stopped, remaining is 0, so elapsed reads as the full length both before the first
    // start and after the end.
    const float elapsed = time - remaining;
    // For example, a 30-second countdown with 12.5 left gives 17.5 for format 0, 12.5 for format 1
    // and 17.5/30.0 for format 2. Any other format leaves the text unchanged.
    if (time <= kSecondsShownWithTenths)
    {
        switch (request.format)
        {
        case 0:
            request.text = krString::Format(u"%.1f", double(elapsed));
            break;
        case 1:
            request.text = krString::Format(u"%.1f", double(remaining));
            break;
        case 2:
            request.text = krString::Format(u"%.1f/%.1f", double(elapsed), double(time));
            break;
        default:
            break;
        }
        return;
    }
    // For example, a 90-second countdown with 20 left gives 1:10 for format 0, 0:20 for format 1
    // and 1:10/1:30 for format 2.
    switch (request.format)
    {
    case 0:
        request.text = MinutesAndSeconds(elapsed);
        break;
    case 1:
        request.text = MinutesAndSeconds(remaining);
        break;
    case 2:
        request.text = krString::Format(u"%ls/%ls", MinutesAndSeconds(elapsed), MinutesAndSeconds(time));
        break;
    default:
        break;
    }
}

void krTimeTrigger::OnUpdateMessage(const krUpdateData& step)
{
    // Every step reaches every time trigger; a stopped one is done here.
    if (remaining > 0.0f) Update(step);
}
