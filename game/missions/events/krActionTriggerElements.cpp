// The action trigger's elements of an effect file, its copies and its place
// among the effect components.
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/base/krRunningGame.h"
#include "game/fx/core/krEffectPartMakers.h"
#include "game/missions/events/krActionTrigger.h"

#include <cmath>

namespace
{
struct NamedCode
{
    const char* text;
    int32_t code;
};

// Lookup returns the first entry whose text matches, ignoring letter case. For example, "hit"
// gives 3, and an unlisted text gives kNoAction.
constexpr NamedCode kActionCodes[] = {
    {"360 Spin", 0}, {"Delay", 1},       {"ForceSteer", 2},
    {"Hit", 3},      {"RandomSteer", 4}, {"SpawnEffect", krActionTrigger::kSpawnEffect},
};

bool Named(const char* name, const char* wanted)
{
    return StrEqualNoCase(name, wanted);
}

// A value that is not a finite number keeps what it had: a sphere of NaN
// size or place, or a trigger that never expires, helps nobody.
void ReadFinite(const char* text, float& value)
{
    const float read = krXml::Float(text);
    if (std::isfinite(read)) value = read;
}

krEffectPart MakeActionTrigger(krRunningGame& game)
{
    return EffectPartOf(std::make_unique<krActionTrigger>(game));
}
} // namespace

int32_t krActionTrigger::ActionCode(const char* text)
{
    for (const NamedCode& entry : kActionCodes)
        if (Named(text, entry.text)) return entry.code;
    return kNoAction;
}

int32_t krActionTrigger::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    // The trigger pushes itself so that nested PosOffset and Action elements come back here. An
    // unknown element name is skipped.
    context.Push(this);
    if (Named(name, "ActionTrigger"))
        ReadTriggerElement(attributes);
    else if (Named(name, "PosOffset"))
        ReadOffsetElement(attributes);
    else if (Named(name, "Action"))
        ReadActionElement(attributes);
    return 1;
}

void krActionTrigger::ReadTriggerElement(const char** attributes)
{
    // Attributes come as name and value pairs, and the list ends at a null name.
    for (; attributes[0]; attributes += 2)
    {
        const char* name = attributes[0];
        const char* value = attributes[1];
        // A Type on the trigger element also appends an action, with no file name. Actions
        // therefore follow document order across both kinds of element.
        if (Named(name, "TTL"))
            ReadFinite(value, timeToLive);
        else if (Named(name, "Radius"))
        {
            // The radius is read through a copy, so a non-finite value leaves the sphere's size as
            // it was.
            float radius = sphere_.GetRadius();
            ReadFinite(value, radius);
            sphere_.SetRadius(radius);
        }
        else if (Named(name, "Type"))
            actions.push_back({ActionCode(value), {}});
        else if (Named(name, "AutoDestroy"))
            ReadFinite(value, autoDestroy);
        else if (Named(name, "TriggerDelay"))
            ReadFinite(value, triggerDelay);
    }
}

void krActionTrigger::ReadOffsetElement(const char** attributes)
{
    for (; attributes[0]; attributes += 2)
    {
        const char* name = attributes[0];
        const char* value = attributes[1];
        if (Named(name, "x"))
            ReadFinite(value, posOffset.x);
        else if (Named(name, "y"))
            ReadFinite(value, posOffset.y);
        else if (Named(name, "z"))
            ReadFinite(value, posOffset.z);
    }
}

void krActionTrigger::ReadActionElement(const char** attributes)
{
    // The entry is appended before its attributes are read, so an Action without Type stays
    // kNoAction. With repeated attributes, the last one wins.
    ActionEntry& entry = actions.emplace_back();
    for (; attributes[0]; attributes += 2)
    {
        const char* name = attributes[0];
        const char* value = attributes[1];
        if (Named(name, "Type"))
            entry.code = ActionCode(value);
        else if (Named(name, "Filename"))
            entry.fileName = krXml::Text(value);
    }
}

// Only the settings read from the effect file are copied. The owner id, its text and the ignored
// bodies start fresh in the copy.
std::unique_ptr<krMessageReceiver> krActionTrigger::Clone()
{
    auto copy = std::make_unique<krActionTrigger>(*game_);
    copy->sphere_.SetRadius(sphere_.GetRadius());
    copy->timeToLive = timeToLive;
    copy->actions = actions;
    copy->autoDestroy = autoDestroy;
    copy->posOffset = posOffset;
    copy->triggerDelay = triggerDelay;
    return copy;
}

void RegisterActionTriggerElement()
{
    // The maker is called with the running game for each "ActionTrigger" element.
    RegisterEffectPartMaker("ActionTrigger", &MakeActionTrigger);
}
