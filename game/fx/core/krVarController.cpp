/*
 * Reads its settings and ramps from its own elements, copies them into each effect spawned from a
 * cached definition, and on each manual update advances a clock and hands the value of every live
 * ramp to the owning effect as text. The effect passes that text on to all its components through
 * ForwardMessage.
 */
#include "game/fx/core/krVarController.h"

#include "engine/core/base/krString.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/fx/core/krEffectSystem.h"

#include <algorithm>

int32_t krVarController::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    // The push comes before the name check, so any start tag reaching this handler is balanced by
    // the pop at its end tag, even an element it ignores.
    context.Push(this);
    const bool controller = StrEqualNoCase(name, "VarController");
    const bool var = StrEqualNoCase(name, "Var");
    if (!controller && !var) return 1;
    // A Var element always adds one ramp; attributes it lacks stay at zero.
    krVarRamp ramp;
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const char* value = attributes[1];
        if (controller && StrEqualNoCase(key, "TTL"))
            ReadEffectFloat(value, timeToLive);
        else if (controller && StrEqualNoCase(key, "Repeat"))
            ReadEffectFloat(value, repeat);
        // One representation for every name hash, so names beyond ASCII match too.
        else if (var && StrEqualNoCase(key, "Name"))
            ramp.variableId = krString::FromUtf8(value).Hash();
        else if (var && StrEqualNoCase(key, "Start"))
            ReadEffectFloat(value, ramp.start);
        else if (var && StrEqualNoCase(key, "Stop"))
            ReadEffectFloat(value, ramp.stop);
        else if (var && StrEqualNoCase(key, "Time"))
            ReadEffectFloat(value, ramp.time);
    }
    if (var) ramps.push_back(ramp);
    return 1;
}

std::unique_ptr<krMessageReceiver> krVarController::Clone()
{
    // The copy has no owner, so Send does nothing until the new effect binds it; the clock is
    // copied too, so a clone continues from the same time.
    auto copy = std::make_unique<krVarController>(nullptr);
    copy->repeat = repeat;
    copy->timeToLive = timeToLive;
    copy->ramps = ramps;
    copy->time = time;
    return copy;
}

void krVarController::OnManualUpdate(const krManualUpdateData& update)
{
    const float dt = update.stepTime;
    // Time to live is spent before anything else; once it is zero, negative or NaN, the step
    // returns and the clock stops. With TTL 1 and steps of 0.4, two steps run and the third leaves
    // -0.2.
    timeToLive -= dt;
    if (!(timeToLive > 0.0f)) return;
    time += dt;
    bool wrapped = false;
    // At most one wrap per step: with repeat 2, time 1.9 and dt 0.3, time becomes 0.2 and wrapped
    // is set.
    if (time >= repeat)
    {
        time -= repeat;
        wrapped = true;
    }
    for (size_t i = 0; i < ramps.size(); ++i)
    {
        const krVarRamp ramp = ramps[i];
        // A ramp is sent while the previous time was before its end, so one last clamped value
        // goes out after it runs out. With ramp time 1 and dt 0.3, the step at 1.2 sends the stop
        // value and the step at 1.5 sends nothing.
        if (!(time - dt < ramp.time)) continue;
        // A ramp without a positive time would divide by zero (and 0/0 prints
        // "nan"): it has run out at once and shows its end in wrap steps only.
        if (!(ramp.time > 0.0f))
        {
            if (wrapped) Send(ramp, ramp.stop);
            continue;
        }
        const float f = time / ramp.time;
        // Start 0, stop 10, ramp time 2 and clock 0.5 give 2.5, sent as "2.50".
        Send(ramp, f < 0.0f ? ramp.start : ramp.start + (ramp.stop - ramp.start) * std::min(f, 1.0f));
    }
}

void krVarController::Send(const krVarRamp& ramp, float value)
{
    if (!owner_) return;
    // The value goes out as text, rounded to two decimals.
    const krString text = krString::Format(u"%.2f", double(value));
    krUpdateEffectVarData data{int32_t(ramp.variableId), text.CStr()};
    owner_->ForwardMessage(data);
}
