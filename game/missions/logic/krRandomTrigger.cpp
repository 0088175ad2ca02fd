/*
 * Implements the random node. A firing picks up to count distinct links among the enabled nodes
 * and fires each with the instigator. A target question asks up to count distinct links, enabled
 * or not, to answer into the same record. Both run inside a krTriggerFiringScope, so loops through
 * this node stop at the nesting cap, and entities deleted meanwhile stay detached until the
 * outermost send returns.
 */
#include "game/missions/logic/krRandomTrigger.h"

#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

#include <vector>

namespace
{
// Takes a random entry out of the candidates.
int32_t TakeRandom(std::vector<int32_t>& candidates)
{
    // Callers check that candidates is not empty before calling, since a size of 0 would divide by
    // zero.
    const size_t index = size_t(RandomInt()) % candidates.size();
    const int32_t id = candidates[index];
    // Erased so no link is picked twice. With links {4,7,9} and count 2, two different ids come
    // out.
    candidates.erase(candidates.begin() + std::ptrdiff_t(index));
    return id;
}

bool IsEnabledNode(krMessageReceiver& entity)
{
    uint8_t answer = 0;
    // An entity whose HandleMessage returns 0 for krTriggerEnabled counts as not enabled, whatever
    // the byte holds.
    return entity.HandleMessage(krTriggerEnabled::ClassId, &answer, 1, 0, 0) != 0 && answer != 0;
}
} // namespace

void krRandomTrigger::DeclareMessages(krMessageDeclarer<krRandomTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krRandomTrigger::OnTrigger>();
    messages.Handle<krGetTriggerTarget, &krRandomTrigger::OnTargetMessage>();
}

template <class Fields> void krRandomTrigger::ListFields(Fields& fields)
{
    fields.Int32(count);
}

void krRandomTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krRandomTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krRandomTrigger::OnTrigger(int32_t instigator)
{
    if (!enabled) return;
    krScene* scene = GetOwnerScene();
    std::vector<int32_t> candidates;
    for (const int32_t link : links)
        if (krMessageReceiver* entity = krScene::GetEntity(scene, link); entity && IsEnabledNode(*entity))
            candidates.push_back(link);
    // The enabled questions above run before this scope is entered, so they do not count toward
    // the nesting depth.
    const krTriggerFiringScope scope(scene, GetEntityId());
    if (!scope.Entered()) return;
    // A count of 0 or less fires nothing, and a count above the number of candidates fires each
    // candidate once.
    for (int32_t i = 0; i < count && !candidates.empty(); ++i)
        if (krMessageReceiver* entity = krScene::GetEntity(scene, TakeRandom(candidates)))
        {
            int32_t payload = instigator;
            entity->HandleMessage(krTriggerMessage::ClassId, &payload, int32_t(sizeof(payload)), 0, 0);
        }
}

void krRandomTrigger::GetTriggerTarget(krTriggerTargets& request, int32_t size)
{
    krScene* scene = GetOwnerScene();
    // Copies every link without the enabled check, so disabled nodes are still asked for targets.
    std::vector<int32_t> candidates = links;
    const krTriggerFiringScope scope(scene, GetEntityId());
    if (!scope.Entered()) return;
    for (int32_t i = 0; i < count && !candidates.empty(); ++i)
        if (krMessageReceiver* entity = krScene::GetEntity(scene, TakeRandom(candidates)))
            entity->HandleMessage(krGetTriggerTarget::ClassId, &request, size, 0, 0);
}

void krRandomTrigger::OnTargetMessage(krTriggerTargets& request, int32_t size, int32_t, int32_t)
{
    GetTriggerTarget(request, size);
}
