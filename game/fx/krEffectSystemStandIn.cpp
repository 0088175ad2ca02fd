/*
 * An effect entity reads its file at construction, or copies the timed parts of a cached effect
 * with the same file-name hash, cloning each part from that definition's prototype. On entering a
 * scene, every timed part draws a start delay from a generator seeded by the effect's position.
 * Each post-update counts the delays down, adds parts that are due to the scene, ticks the live
 * ones and deletes the expired ones. Placement reaches live parts; effect variables reach children
 * and live parts.
 */
#include "game/fx/krEffectSystemStandIn.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "engine/video/shaders/krXmlElements.h"
#include "game/fx/krEffectPartMakers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// A timing attribute that is not a finite number keeps what it had.
void ReadTime(const char* text, float& value)
{
    const float read = krXml::Float(text);
    if (std::isfinite(read)) value = read;
}

void ReadTiming(const char** attributes, krEffectSystem::TimedPart& record)
{
    // Attributes come as name and value pairs ended by a null name; a later attribute overwrites
    // an earlier one, so "Start" after "Start0" replaces both delays.
    for (; attributes[0]; attributes += 2)
    {
        const char* name = attributes[0];
        const char* value = attributes[1];
        if (StrEqualNoCase(name, "Start0"))
            ReadTime(value, record.start0);
        else if (StrEqualNoCase(name, "Start1"))
            ReadTime(value, record.start1);
        else if (StrEqualNoCase(name, "Start"))
        {
            // A single start time sets both ends of the range, so the delay is fixed.
            ReadTime(value, record.start0);
            ReadTime(value, record.start1);
        }
        else if (StrEqualNoCase(name, "TTL"))
            ReadTime(value, record.timeToLive);
    }
}

// The start delays' generator, seeded from the distance to the world origin,
// so that two effects spawned at one place start their parts alike.
uint32_t StartSeed(const krMatrix34& transform)
{
    // The translation column of the placement.
    const float x = transform.m[0][3];
    const float y = transform.m[1][3];
    const float z = transform.m[2][3];
    const float squared = x * x + y * y + z * z;
    // Truncation of a value the integer cannot hold would be undefined.
    if (!(squared < 9.2e18f)) return 0;
    // Example: a position of (3, 4, 0) gives a squared distance of 25 and a seed of 25.
    return uint32_t(uint64_t(int64_t(squared)));
}

float NextUnit(uint32_t& state)
{
    // One linear congruential step, wrapping modulo 2^32; the same seed always gives the same
    // sequence.
    state = state * 1664525u + 1013904223u;
    // Scales the state by 2^-32 into a fraction of the unit interval.
    return float(state) * (1.0f / 4294967296.0f);
}
} // namespace

krEffectCache& EffectCache()
{
    // One cache for the whole program, built on first use.
    static krEffectCache cache;
    return cache;
}

void krEffectSystem::DeclareMessages(krMessageDeclarer<krEffectSystem>& messages)
{
    messages.Handle<krSceneAdd, &krEffectSystem::OnSceneAdd>();
    messages.Handle<krSceneDel, &krEffectSystem::OnSceneDel>();
    messages.Handle<krPostUpdate, &krEffectSystem::OnPostUpdate>();
    messages.Handle<krUpdateOrientation, &krEffectSystem::OnUpdateOrientation>();
    messages.Handle<krUpdateEffectVar, &krEffectSystem::ForwardMessage>();
}

krEffectSystem::krEffectSystem(const krString& fileName, bool loadFlag)
    : fileName_(fileName), loadFlag_(loadFlag)
{
    // Reading or copying happens at construction, so the parts exist before the effect enters a
    // scene.
    Load();
}

krEffectSystem::~krEffectSystem()
{
    // A cached definition that is gone must not be found again.
    std::erase_if(EffectCache().entries, [this](const auto& entry) { return entry.second == this; });
    for (TimedPart& record : timedParts)
        DeletePart(record, true);
    for (const Child& child : children)
    {
        if (child.entityId != 0)
            krScene::DeleteEntityById(GetOwnerScene(), child.entityId, true);
        else
            child.entity->Release(true);
    }
}

void krEffectSystem::Load()
{
    // An entry that is this effect itself does not count, and the file is read again.
    const auto cached = EffectCache().entries.find(fileName_.Hash());
    if (cached != EffectCache().entries.end() && cached->second != this)
        return CopyDefinition(*cached->second);
    if (!FileExists(fileName_))
    {
        krConsoleHub::Printf("%ls not found", fileName_);
        return;
    }
    std::unique_ptr<krReadStream> stream = OpenFileRead(fileName_);
    // No bytes and a failed parse both give the same reading error.
    const std::optional<std::vector<char>> bytes = ReadBoundedStream(*stream, kMaxFileBytes);
    krXmlParseContext context(*this);
    if (!bytes || !context.Parse(*bytes)) krConsoleHub::PrintfLevel1("Effect reading error %ls", fileName_);
}

void krEffectSystem::CopyDefinition(const krEffectSystem& definition)
{
    // The copied records keep no prototype, so only an effect read from its file can serve as a
    // definition; a source without a prototype leaves a record without a part, which never starts.
    for (const TimedPart& source : definition.timedParts)
    {
        TimedPart& record = timedParts.emplace_back();
        record.part = source.prototype ? source.prototype->Clone() : nullptr;
        record.start0 = source.start0;
        record.start1 = source.start1;
        record.timeToLive = source.timeToLive;
    }
}

int32_t krEffectSystem::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    if (const krEffectPartMaker maker = FindEffectPartMaker(name))
    {
        // The maker's receiver becomes the part, and its handler is the prototype that later
        // copies clone.
        const krEffectPart made = maker();
        TimedPart& record = timedParts.emplace_back();
        record.part = made.receiver;
        record.prototype = made.handler;
        ReadTiming(attributes, record);
        // The element's object pushes itself.
        if (made.handler) return made.handler->OnStartElement(context, name, attributes);
    }
    else if (StrEqualNoCase(name, "PreloadFX"))
        EffectCache().preloadRequested = true;
    // Unknown elements and "PreloadFX" push the effect itself, so the elements nested in them come
    // back here.
    context.Push(this);
    return 1;
}

void krEffectSystem::ReadOffset(const krPropertyTable& properties)
{
    localOffset =
        krMatrix34::FromRotation(krMatrix33::Identity, {properties.Get(u"OffsetX").GetFloat(0.0f),
                                                        properties.Get(u"OffsetY").GetFloat(0.0f),
                                                        properties.Get(u"OffsetZ").GetFloat(0.0f), 0.0f});
}

bool krEffectSystem::StartPart(TimedPart& record)
{
    krScene* scene = GetOwnerScene();
    // No part or no scene means nothing starts; an entity id of 0 from the scene also counts as
    // refused.
    if (!record.part || !scene) return false;
    record.entityId = scene->AddEntity(record.part);
    return record.entityId != 0;
}

krMessageReceiver* krEffectSystem::PartOf(const TimedPart& record) const
{
    // A part that is waiting is the record's own object; a live one is looked up in the scene, so
    // one that has left gives null.
    return record.entityId != 0 ? krScene::GetEntity(GetOwnerScene(), record.entityId) : record.part;
}

void krEffectSystem::DeletePart(TimedPart& record, bool quiet)
{
    if (record.entityId != 0)
        krScene::DeleteEntityById(GetOwnerScene(), record.entityId, quiet);
    else
        delete record.part;
    // The record goes back to its defaults, so nothing it held is deleted twice.
    record = TimedPart{};
}

void krEffectSystem::OnSceneAdd()
{
    // All delays are drawn before any part starts. Example: start0 1, start1 3 and a draw of 0.5
    // give a countdown of 2 seconds.
    uint32_t state = StartSeed(transform);
    for (TimedPart& record : timedParts)
        record.countdown = record.start0 + (record.start1 - record.start0) * NextUnit(state);
    for (TimedPart& record : timedParts)
        if (record.countdown <= 0.0f) StartPart(record);
}

void krEffectSystem::OnSceneDel()
{
    // The parts are deleted with reports, and the list is emptied, so an effect added again has no
    // parts.
    for (TimedPart& record : timedParts)
        DeletePart(record, false);
    timedParts.clear();
}

void krEffectSystem::OnPostUpdate(krStepData* step)
{
    // Each record is in one of three states: counting down, live while its time to live is above
    // zero, or expired.
    const float dt = step->stepTime;
    for (size_t i = 0; i < timedParts.size();)
    {
        TimedPart& record = timedParts[i];
        if (record.countdown > 0.0f)
        {
            record.countdown -= dt;
            // A part starts on the step its countdown reaches zero, and its time to live begins
            // ticking on the next step.
            if (record.countdown <= 0.0f) StartPart(record);
        }
        else if (record.timeToLive > 0.0f)
        {
            // Example: a time to live of 0.05 with steps of 0.033 is ticked and updated on two
            // steps, then the part is deleted on the third.
            record.timeToLive -= dt;
            krManualUpdateData update{dt};
            // A part the scene refused has no id; it gets no update but still expires and is
            // deleted.
            if (record.entityId != 0)
                if (krMessageReceiver* part = PartOf(record)) krSendMessage<krManualUpdate>(*part, update);
        }
        else
        {
            DeletePart(record, true);
            timedParts.erase(timedParts.begin() + ptrdiff_t(i));
            // Erasing shifts the next record into place i, so i is not advanced.
            continue;
        }
        ++i;
    }
}

void krEffectSystem::OnUpdateOrientation(krUpdateOrientationData* data)
{
    // The local offset is applied in the placement's frame.
    SetTransform(data->transform * localOffset);
    ++orientationUpdates;
    // The parts hear the effect's moved transform together with the sender's velocities.
    krUpdateOrientationData placed{transform, data->velocity, data->angularVelocity};
    // The loop runs over a copy, so it keeps working if the list changes while parts handle the
    // message.
    for (const TimedPart& record : std::vector<TimedPart>(timedParts))
        if (record.timeToLive > 0.0f)
            if (krMessageReceiver* part = PartOf(record)) krSendMessage<krUpdateOrientation>(*part, placed);
}

void krEffectSystem::ForwardMessage(krUpdateEffectVarData* data)
{
    // A null value leaves the owner id as it was, but the message is still forwarded.
    if (data->variableId == EffectVarOwnerId() && data->value) ownerId = WStrToInt(data->value);
    for (const Child& child : children)
        krSendMessage<krUpdateEffectVar>(*child.entity, *data);
    // Waiting parts hear the message too, because PartOf returns the object the effect still owns.
    for (const TimedPart& record : std::vector<TimedPart>(timedParts))
        if (record.timeToLive > 0.0f)
            if (krMessageReceiver* part = PartOf(record)) krSendMessage<krUpdateEffectVar>(*part, *data);
}
