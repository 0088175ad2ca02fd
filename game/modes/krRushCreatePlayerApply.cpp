// What the two messages of the rush player creation do, on every peer.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krHeldScene.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krCarFolderChoice.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/modes/krRaceCar.h"
#include "game/modes/krRushCreatePlayer.h"
#include "game/modes/krRushScript.h"

#include <algorithm>
#include <optional>

// The HUD script maps this node's name to a player record. With no records, or an index outside
// them, the handling ends before anything changes.
void krRushCreatePlayer::OnCarChoice(const krRushCarChoice& choice)
{
    const int32_t player = AskPlayerIndex(Game().GetScriptHost(), name);
    std::vector<krPlayerSetup>* setups = PlayerSetups();
    if (!setups || !IsRecordIndex(player, setups->size())) return;
    // Nothing to choose among: no car.
    const std::optional<krString> folder = ChooseCarFolder(choice.carName, krString(kAllCarFolders));
    if (!folder) return;
    // The record keeps the chosen folder and the AI flag before the car nodes are filled; any
    // nonzero AI byte counts as AI.
    krPlayerSetup& record = (*setups)[size_t(player)];
    record.car = *folder;
    record.ai = choice.aiFlag != 0;
    krScene* scene = GetOwnerScene();
    const krHeldScene held(scene);
    // Links are walked over a copy, so a change to the list while nodes are filled cannot disturb
    // the loop.
    for (const int32_t link : std::vector<int32_t>(links))
    {
        krMessageReceiver* node = krScene::GetEntity(scene, link);
        // Only car creation nodes are filled; a link to another class or to no entity is skipped.
        // With no such link the choice changes only the record.
        if (node && node->GetClassId() == krCreateCar::ClassId) FillCarNode(*node, player, choice, *folder);
    }
}

void krRushCreatePlayer::FillCarNode(krMessageReceiver& node, int32_t player, const krRushCarChoice& choice,
                                     const krString& folder) const
{
    auto& carNode = static_cast<krCreateCar&>(node);
    // playerCar marks the node's car as a player's, and the player index is the one the HUD script
    // gave.
    carNode.playerIndex = player;
    carNode.playerCar = 1;
    carNode.rushFlag = choice.rushFlag;
    // Seats 0 to 3 are asked in turn. For example, seats 0 and 1 answering records 2 and 5 and
    // seat 2 answering -1 fills seats 0 and 1, then stops.
    for (int32_t seat = 0; seat < 4; ++seat)
    {
        const int32_t character = AskCharacterIndex(Game().GetScriptHost(), name, seat);
        const std::vector<krPlayerSetup>* setups = PlayerSetups();
        // The first seat nobody takes ends the seats; later ones keep theirs.
        if (!setups || !IsRecordIndex(character, setups->size())) break;
        // A record that names no character leaves the mission's own in the
        // seat: the records createspgame makes name none.
        const krString& chosen = (*setups)[size_t(character)].character;
        if (!chosen.IsEmpty()) carNode.characterNames[size_t(seat)] = chosen;
    }
    // The settings and the tuning name come from their offsets in the set-up record the choice
    // carries. The tuning name is read as a wide text of kTuningUnits units.
    std::copy_n(choice.setup.begin() + krCarSetupLayout::kSettings, krCarSetupLayout::kSettingsSize,
                carNode.settings.bytes.begin());
    carNode.tuningFile =
        ReadWideField(choice.setup.data() + krCarSetupLayout::kTuning, krCarSetupLayout::kTuningUnits);
    carNode.carName = folder;
}

void krRushCreatePlayer::OnPlayerDetails(const krRushPlayerDetails& details)
{
    const int32_t player = AskPlayerIndex(Game().GetScriptHost(), name);
    std::vector<krPlayerSetup>* setups = PlayerSetups();
    if (!setups || !IsRecordIndex(player, setups->size())) return;
    // The whole set-up block goes into the player's record first, so the record is updated even
    // when no link answers with a car.
    std::copy(details.setup.begin(), details.setup.end(), (*setups)[size_t(player)].carSetup.bytes.begin());

    krScene* scene = GetOwnerScene();
    const krHeldScene held(scene);
    const int32_t carId = AskLinksForCar();
    // Details go into a car only.
    krNewCar* car = FindCar(scene, carId);
    if (!car) return;
    const krPlayerSetup& record = (*setups)[size_t(player)];
    krCarPlayerDetails carDetails;
    std::copy_n(details.occupantIds, 4, carDetails.occupantSteamIds);
    for (size_t seat = 0; seat < 4; ++seat)
        carDetails.seatTaken[seat] = details.occupantNumbers[seat] != -1 ? 1 : 0;
    carDetails.isAI = details.isAI;
    // The car's AI values start from the second carried value; the first is not passed on.
    std::copy_n(details.aiValues + 1, std::size(carDetails.aiValues), carDetails.aiValues);
    // The two multipliers are the record's factors at kHitPointMultiplier and the slot after it.
    carDetails.multipliers[0] = record.factors[krPlayerSetup::kHitPointMultiplier];
    carDetails.multipliers[1] = record.factors[krPlayerSetup::kHitPointMultiplier + 1];
    carDetails.name = record.name;
    car->TakePlayerDetails(carDetails);
    // targetId records this car only once it has taken the details.
    targetId = carId;
    // A slot the layer does not have is left alone.
    if (record.localSlot != -1 && context) context->SetPlayerSlotCar(record.localSlot, carId);

    // Each record whose aiNumber equals a seat number is tied to the car: the seat gets the
    // record's name and the record gets the car's id. std::find takes the first matching seat, so
    // a number listed twice names only the lower seat.
    for (size_t index = 0; index < setups->size(); ++index)
    {
        krPlayerSetup& occupant = (*setups)[index];
        const int32_t* numbers = details.occupantNumbers;
        const int32_t* seat = std::find(numbers, numbers + 4, occupant.aiNumber);
        if (seat == numbers + 4) continue;
        car->SetOccupantName(size_t(seat - numbers), occupant.name);
        krConsoleHub::Printf("Setting entity %d for %d to %d", int32_t(index), occupant.aiNumber, carId);
        occupant.carEntityId = carId;
    }
}

int32_t krRushCreatePlayer::AskLinksForCar()
{
    EnterMessageNameOnce<krGetTriggerTarget>();
    krTriggerTargets targets;
    for (const int32_t link : std::vector<int32_t>(links))
        if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), link))
            krSendMessage<krGetTriggerTarget>(*entity, targets);
    // Each answering link appends to targets, and the last one appended wins. For example, answers
    // 12 then 15 give 15, and no answers give 0.
    return targets.empty() ? 0 : targets.back();
}
