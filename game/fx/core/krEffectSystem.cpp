/*
 * Runs one effect. Its permanent parts join the scene with it. Its timed parts wait a seeded start
 * delay, enter the scene, get manual updates through their lifetime and are then deleted, while
 * placement and variable messages go to the live ones. Once a part is started its record keeps
 * only the scene entity id, and the part is looked up through the owning scene. Nested
 * EffectStepping guards tell SteppingEffect which effect is stepping. Clones copy a definition's
 * prototypes, and a loud leave starts a destroy effect picked at random.
 */
#include "game/fx/core/krEffectSystem.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krRandom.h"
#include "game/fx/core/krEffectCache.h"
#include "game/fx/core/krEffectStartDelays.h"
#include "game/fx/core/krVarController.h"

#include <algorithm>
#include <memory>

namespace
{
krEffectSystem* effectStepping = nullptr;

// The effect stepping its components, for as long as it lives.
class EffectStepping
{
public:
    // Saves the outer stepping effect so that a nested step restores it on exit.
    explicit EffectStepping(krEffectSystem* effect) : outer_(effectStepping) { effectStepping = effect; }
    ~EffectStepping() { effectStepping = outer_; }
    EffectStepping(const EffectStepping&) = delete;
    EffectStepping& operator=(const EffectStepping&) = delete;

private:
    krEffectSystem* outer_;
};
} // namespace

krEffectSystem* krEffectSystem::SteppingEffect()
{
    return effectStepping;
}

krEffectSystem::krEffectSystem(krRunningGame& game, const krString& path, bool autoRelease)
    : game_(game), name_(path)
{
    Load(autoRelease);
}

krEffectSystem::krEffectSystem(krRunningGame& game, Empty) : game_(game) {}

krEffectSystem::~krEffectSystem()
{
    // No spawn may copy a definition that goes with its owner.
    cache_.reset();
    // Parts already in the scene are deleted there quietly, by id.
    for (TimedPart& record : timedParts)
        DeletePart(record, true);
    // Those in a scene are that scene's; the rest go here.
    permanentParts.clear();
}

void krEffectSystem::ReadOffset(const krPropertyTable& properties)
{
    // The offset only translates; the rotation stays identity, and a missing property gives 0.
    localOffset =
        krMatrix34::FromRotation(krMatrix33::Identity, {properties.Get(u"OffsetX").GetFloat(0.0f),
                                                        properties.Get(u"OffsetY").GetFloat(0.0f),
                                                        properties.Get(u"OffsetZ").GetFloat(0.0f), 0.0f});
}

void krEffectSystem::AdoptCache(std::unique_ptr<krEffectCache> cache)
{
    cache_ = std::move(cache);
}

void krEffectSystem::AdoptDefinition(std::unique_ptr<krEffectSystem> definition)
{
    // Stored like a permanent part, so it enters the scene with its owner, and the cache's pointer
    // then refers to that scene entity.
    permanentParts.push_back({std::move(definition), 0});
}

std::unique_ptr<krMessageReceiver> krEffectSystem::Clone()
{
    // The empty constructor is not public, so make_unique cannot reach it.
    std::unique_ptr<krEffectSystem> copy(new krEffectSystem(game_, Empty{}));
    // The copy is built empty so that it can take the name, release mode and lineage before its
    // parts are cloned. Set counts the clone in its family when it is deeper than zero.
    copy->name_ = name_;
    copy->autoRelease_ = autoRelease_;
    copy->lineage_.Set(lineage_.Get());
    copy->CopyDefinition(*this);
    return copy;
}

void krEffectSystem::CopyDefinition(const krEffectSystem& definition)
{
    timedParts.reserve(definition.timedParts.size());
    for (const TimedPart& source : definition.timedParts)
    {
        TimedPart record;
        // A record without a prototype, as from a Null element, copies only its timing.
        if (source.prototype) record.part = source.prototype->Clone();
        // A cloned var controller is rebound to this effect rather than to the definition.
        BindPart(record.part.get());
        record.start0 = source.start0;
        record.start1 = source.start1;
        record.timeToLive = source.timeToLive;
        timedParts.push_back(std::move(record));
    }
    destroyEffects = definition.destroyEffects;
}

void krEffectSystem::BindPart(krMessageReceiver* part)
{
    if (part && part->IsKindOf(krVarController::ClassId)) static_cast<krVarController*>(part)->SetOwner(this);
}

void krEffectSystem::StartPart(TimedPart& record)
{
    krScene* scene = GetOwnerScene();
    // A part starts only once: after the move its record keeps no part, only its id.
    if (!record.part || !scene || record.entityId != 0) return;
    // The component's entry may have moved the records (or emptied them, when
    // it made the effect leave): its record is found again by its place.
    const size_t index = size_t(&record - timedParts.data());
    const int32_t id = scene->AddEntity(std::move(record.part));
    // The id is written only if the record at that place still has no part and no id. A part the
    // scene refused is lost, and its record only runs out its timers.
    if (id != 0 && index < timedParts.size() && !timedParts[index].part && timedParts[index].entityId == 0)
        timedParts[index].entityId = id;
}

krMessageReceiver* krEffectSystem::PermanentPartOf(size_t i) const
{
    // at() throws out_of_range past the end.
    const PermanentPart& record = permanentParts.at(i);
    return record.entityId != 0 ? krScene::GetEntity(GetOwnerScene(), record.entityId) : record.part.get();
}

krMessageReceiver* krEffectSystem::PartOf(const TimedPart& record) const
{
    return record.entityId != 0 ? krScene::GetEntity(GetOwnerScene(), record.entityId) : record.part.get();
}

void krEffectSystem::DeletePart(TimedPart& record, bool quiet)
{
    if (record.entityId != 0) krScene::DeleteEntityById(GetOwnerScene(), record.entityId, quiet);
    record.part.reset();
    record.entityId = 0;
}

void krEffectSystem::OnSceneAdd()
{
    krScene* scene = GetOwnerScene();
    for (size_t i = 0; i < permanentParts.size(); ++i)
        if (permanentParts[i].part && permanentParts[i].entityId == 0 && scene)
        {
            const int32_t id = scene->AddEntity(std::move(permanentParts[i].part));
            // The bound check covers a part's entry shrinking the list during AddEntity.
            if (i < permanentParts.size()) permanentParts[i].entityId = id;
        }
    // The same position gives the same delays. At (1,2,2) the seed is 9, the first state is
    // 1028884948, r is about 0.2396, and Start0 0 with Start1 2 waits about 0.479.
    krEffectStartDelays delays(transform);
    for (TimedPart& record : timedParts)
        record.countdown = delays.Next(record.start0, record.start1);
    // Parts with no delay start at once, looked up by index because starting can move the records.
    for (size_t i = 0; i < timedParts.size(); ++i)
        if (timedParts[i].countdown <= 0.0f) StartPart(timedParts[i]);
}

void krEffectSystem::OnPostUpdate(const krStepData& step)
{
    // An effect with only permanent parts has nothing to step. One with neither kind still steps,
    // so an auto-release effect can release.
    if (timedParts.empty() && !permanentParts.empty()) return;
    const float dt = step.stepTime;
    const EffectStepping stepping(this);
    for (size_t i = 0; i < timedParts.size();)
    {
        TimedPart& record = timedParts[i];
        if (record.countdown > 0.0f)
        {
            record.countdown -= dt;
            // A part starts on the step its countdown crosses zero and begins spending its
            // lifetime on the next step.
            if (record.countdown <= 0.0f) StartPart(record);
        }
        else if (record.timeToLive > 0.0f)
        {
            record.timeToLive -= dt;
            krManualUpdateData update{dt};
            // Manual updates go only to parts in the scene; a record without a part just spends
            // its TTL.
            if (record.entityId != 0)
                if (krMessageReceiver* part = PartOf(record)) krSendMessage<krManualUpdate>(*part, update);
        }
        else
        {
            DeletePart(record, true);
            // i does not advance, since the next record has moved into this place.
            timedParts.erase(timedParts.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    if (autoRelease_ && timedParts.empty()) Release(false);
}

void krEffectSystem::SetTransform(krUpdateOrientationData* data)
{
    // The offset is applied in the incoming frame, so it turns with the owner.
    transform = data->transform * localOffset;
    velocity = data->velocity;
    angularVelocity = data->angularVelocity;
    krUpdateOrientationData placed{transform, velocity, angularVelocity};
    for (size_t i = 0; i < timedParts.size(); ++i)
        if (timedParts[i].timeToLive > 0.0f)
            if (krMessageReceiver* part = PartOf(timedParts[i]))
                krSendMessage<krUpdateOrientation>(*part, placed);
}

void krEffectSystem::ForwardMessage(const krUpdateEffectVarData& data)
{
    const krUpdateEffectVarData forwarded = data;
    for (size_t i = 0; i < timedParts.size(); ++i)
        if (timedParts[i].timeToLive > 0.0f)
            if (krMessageReceiver* part = PartOf(timedParts[i]))
            {
                krUpdateEffectVarData copy = forwarded;
                krSendMessage<krUpdateEffectVar>(*part, copy);
            }
    // The owner-id variable also sets this effect's own ownerId, which its destroy effect
    // receives.
    if (forwarded.variableId == EffectVarOwnerId()) ownerId = WStrToInt(forwarded.value);
}

void krEffectSystem::OnSceneDel(uint8_t quiet)
{
    // Components that are effects leave loudly, so their own destroy effects start.
    std::vector<TimedPart> parts;
    // Swapped out first, so the effect holds no records while its parts are deleted.
    parts.swap(timedParts);
    for (TimedPart& record : parts)
        DeletePart(record, false);
    // A quiet removal starts no destroy effect.
    if (!destroyEffects.empty() && quiet == 0) StartDestroyEffect();
}

void krEffectSystem::StartDestroyEffect()
{
    // The one caller has checked that the list is not empty, and one file is picked at random.
    const krString path = destroyEffects[size_t(RandomInt()) % destroyEffects.size()];
    krScene* scene = GetOwnerScene();
    if (!scene) return;
    krEffectLineage lineage;
    // The child lineage is one deeper than ParentLineage; a full chain or family starts nothing.
    if (!ParentLineage().Child(krString::Format(u"Destroy effect %ls not started", path), lineage)) return;
    auto effect = std::make_unique<krEffectSystem>(game_, path, true);
    effect->SetLineage(lineage);
    // The owner id is handed on as text before the effect joins the scene.
    if (ownerId != 0)
    {
        const krString owner = krString::Format(u"%d", ownerId);
        krUpdateEffectVarData variable{EffectVarOwnerId(), owner.CStr()};
        krSendMessage<krUpdateEffectVar>(*effect, variable);
    }
    krUpdateOrientationData placement{transform, velocity, angularVelocity};
    krSendMessage<krUpdateOrientation>(*effect, placement);
    // A scene being torn down refuses it.
    scene->AddEntity(std::move(effect));
}

void krEffectSystem::OnGameReset()
{
    // Cleared first, so the release that follows starts no destroy effect.
    destroyEffects.clear();
    if (autoRelease_) Release(true);
}
