/*
 * Sends a player's car and details along the race's message path when the node is triggered.
 * OnTrigger asks the script host for the named player's and controller's indices, announces a car
 * choice, fires its links, then announces the player details. Each announce reaches this node
 * first, then its copies on the peers. Incoming payloads are decoded only at their exact size, and
 * save and load share one field list.
 */
#include "game/modes/krRushCreatePlayer.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/scene/krHeldScene.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/modes/krRushScript.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int32_t kAllowCarselectFrom = 24;
constexpr int32_t kAINameFrom = 32;
} // namespace

void krRushCreatePlayer::DeclareMessages(krMessageDeclarer<krRushCreatePlayer>& messages)
{
    messages.Handle<krGetTriggerTarget, &krRushCreatePlayer::AnswerTarget>();
    messages.Handle<krTriggerReset, &krRushCreatePlayer::Reset>();
    messages.Handle<krTriggerMessage, &krRushCreatePlayer::OnTrigger>();
    messages.Handle<krRushCreatePlayer1, &krRushCreatePlayer::OnCarChoiceMessage>();
    messages.Handle<krRushCreatePlayer2, &krRushCreatePlayer::OnPlayerDetailsMessage>();
}

krRushCreatePlayer::krRushCreatePlayer()
{
    // Every construction declares the rush messages' delivery rules before the node announces or
    // receives any of them.
    DeclareRushDeliveryRules();
}

krRushCreatePlayer::~krRushCreatePlayer() = default;

// Writer and reader walk the same list, so save and load see the fields in one order, ahead of the
// base trigger's fields.
template <class Fields> void krRushCreatePlayer::ListFields(Fields& fields)
{
    fields.String(name);
    fields.Int8(allowAI);
    fields.Int8(allowCarselect, kAllowCarselectFrom);
    fields.Int32(aiName, kAINameFrom);
}

void krRushCreatePlayer::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krRushCreatePlayer::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krRushCreatePlayer::AnswerTarget(krTriggerTargets& targets)
{
    if (targetId != 0) targets.push_back(targetId);
}

void krRushCreatePlayer::OnTrigger(int32_t)
{
    // A disabled node neither announces nor fires its links.
    if (!enabled) return;
    // The node stays until it has sent both messages, whatever its links do.
    const krHeldScene held(GetOwnerScene());
    const int32_t player = AskPlayerIndex(Game().GetScriptHost(), name);
    const int32_t controller = AskControllerIndex(Game().GetScriptHost(), name);
    const std::vector<krPlayerSetup>* setups = PlayerSetups();
    // Without a context, or with a player index outside the setups, nothing is sent and the links
    // stay unfired.
    if (!setups || !IsRecordIndex(player, setups->size())) return;
    // A controller that names no record leaves the car to its player.
    const krPlayerSetup* controlling =
        IsRecordIndex(controller, setups->size()) ? &(*setups)[size_t(controller)] : nullptr;
    krRushCarChoiceBytes choice = EncodeRushCarChoice(BuildCarChoice((*setups)[size_t(player)], controlling));
    EnterMessageNameOnce<krRushCreatePlayer1>();
    // The car choice is announced before Fire, so it has already been handled when the linked car
    // nodes build.
    Announce(krRushCreatePlayer1::ClassId, &choice, int32_t(sizeof(choice)), choice.bytes);

    // The linked car nodes build the car now.
    Fire(false);

    // Firing the links runs other nodes, so the list is fetched and the index checked again
    // instead of keeping the earlier pointer.
    setups = PlayerSetups();
    if (!setups || !IsRecordIndex(player, setups->size())) return;
    krRushPlayerDetailsBytes details = EncodeRushPlayerDetails(BuildPlayerDetails((*setups)[size_t(player)]));
    EnterMessageNameOnce<krRushCreatePlayer2>();
    Announce(krRushCreatePlayer2::ClassId, &details, int32_t(sizeof(details)), details.bytes);
}

std::vector<krPlayerSetup>* krRushCreatePlayer::PlayerSetups() const
{
    return context ? context->GetPlayerSetups() : nullptr;
}

void krRushCreatePlayer::Announce(int32_t messageId, void* payload, int32_t size,
                                  std::span<const uint8_t> bytes)
{
    // Local delivery comes first, with connection pair 0, 0; the same bytes then go to the peers
    // under this node's entity id.
    HandleMessage(messageId, payload, size, 0, 0);
    SendToPeers(context, GetEntityId(), messageId, bytes);
}

krRushCarChoice krRushCreatePlayer::BuildCarChoice(const krPlayerSetup& player,
                                                   const krPlayerSetup* controller) const
{
    krRushCarChoice choice;
    choice.carName = player.car;
    // Copies exactly as many setup bytes as the payload holds, so the player's setup must have at
    // least that many.
    std::copy_n(player.carSetup.bytes.begin(), choice.setup.size(), choice.setup.begin());
    choice.rushFlag = 1;
    // The AI flag follows the controlling record: a player driven by an AI controller gets 1, and
    // one with no valid controller gets 0.
    choice.aiFlag = controller && controller->ai ? 1 : 0;
    return choice;
}

krRushPlayerDetails krRushCreatePlayer::BuildPlayerDetails(const krPlayerSetup& player) const
{
    krRushPlayerDetails details;
    details.name = player.name;
    details.isAI = player.ai ? 1 : 0;
    std::copy_n(player.carSetup.bytes.begin(), details.setup.size(), details.setup.begin());
    details.afterAI = player.noSlot;
    std::copy_n(player.factors, std::size(details.aiValues), details.aiValues);
    // The script may answer anything; the player's record is copied first.
    std::array<int32_t, 4> seats{};
    for (int32_t seat = 0; seat < 4; ++seat)
        seats[size_t(seat)] = AskCharacterIndex(Game().GetScriptHost(), name, seat);
    const std::vector<krPlayerSetup>* setups = PlayerSetups();
    for (size_t seat = 0; seat < 4; ++seat)
    {
        // A seat nobody takes matches no player's number.
        details.occupantNumbers[seat] = -1;
        // A seat index out of range, for example 5 with three setups, leaves that seat's id as
        // built and its number at -1.
        if (!setups || !IsRecordIndex(seats[seat], setups->size())) continue;
        const krPlayerSetup& occupant = (*setups)[size_t(seats[seat])];
        details.occupantIds[seat] = occupant.playerId;
        details.occupantNumbers[seat] = occupant.aiNumber;
    }
    return details;
}

void krRushCreatePlayer::OnCarChoiceMessage(const krRushCarChoiceBytes& payload, int32_t size, int32_t,
                                            int32_t)
{
    // A payload of any other size is ignored rather than decoded.
    if (size == int32_t(sizeof(payload))) OnCarChoice(DecodeRushCarChoice(payload));
}

void krRushCreatePlayer::OnPlayerDetailsMessage(const krRushPlayerDetailsBytes& payload, int32_t size,
                                                int32_t, int32_t)
{
    if (size == int32_t(sizeof(payload))) OnPlayerDetails(DecodeRushPlayerDetails(payload));
}
