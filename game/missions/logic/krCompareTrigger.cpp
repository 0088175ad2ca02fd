/*
 * Implements the compare node. Write and Read share ListFields, so fields are saved and loaded in
 * one order, and each runs the base class after its own fields. A firing gathers two id sets by
 * asking linked entities for their targets. Holds tests the two sets, and the result decides
 * whether the normal links or the alternate links fire.
 */
#include "game/missions/logic/krCompareTrigger.h"

#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>

namespace
{
constexpr int32_t kAlternateLinks = 6;

} // namespace

void krCompareTrigger::DeclareMessages(krMessageDeclarer<krCompareTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krCompareTrigger::OnTriggerMessage>();
    messages.Handle<krTriggerReset, &krCompareTrigger::OnTriggerReset>();
}

template <class Fields> void krCompareTrigger::ListFields(Fields& fields)
{
    fields.Int32(operation);
    fields.References(subjectLinks);
    fields.References(targetLinks);
    fields.References(alternateLinks, kAlternateLinks);
}

void krCompareTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCompareTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

// Ids that name no entity in the owner scene are skipped. Each found entity answers
// krGetTriggerTarget into a fresh record, and its answers are appended, so an id reached through
// two links appears twice.
std::vector<int32_t> krCompareTrigger::TargetsOf(const std::vector<int32_t>& ids) const
{
    std::vector<int32_t> targets;
    for (const int32_t id : ids)
        if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), id))
        {
            krTriggerTargets answer;
            krSendMessage<krGetTriggerTarget>(*entity, answer);
            targets.insert(targets.end(), answer.begin(), answer.end());
        }
    return targets;
}

bool krCompareTrigger::Holds(int32_t operation, const std::vector<int32_t>& first,
                             const std::vector<int32_t>& second)
{
    // Shared turns true as soon as one id of the first set is in the second. With either set empty
    // it stays false, so kShareAny fails and kShareNone holds. Example: {3,5} against {5} shares
    // 5.
    const bool shared = std::any_of(first.begin(), first.end(),
                                    [&second](int32_t id)
                                    { return std::find(second.begin(), second.end(), id) != second.end(); });
    return operation == kShareNone ? !shared : shared;
}

void krCompareTrigger::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    // With no context the node counts as being in single player and goes on.
    if (context && !context->IsSinglePlayer()) return;
    std::vector<int32_t> first = TargetsOf(targetLinks);
    // When there are no target links, or they answer nothing, the entity that fired the node is
    // asked for its targets instead.
    if (first.empty()) first = TargetsOf({instigator});
    const std::vector<int32_t> second = TargetsOf(subjectLinks);
    if (Holds(operation, first, second))
        Fire(false);
    else
        FireList(alternateLinks, false);
}

krString CompareOperationText(int32_t operation)
{
    return krString(operation == krCompareTrigger::kShareNone ? u"!=" : u"==");
}

int32_t ParseCompareOperation(const krString& text)
{
    return text.EqualsW(u"!=") ? krCompareTrigger::kShareNone : krCompareTrigger::kShareAny;
}
