/*
 * Creates mission cars. A firing picks a folder among the game's own cars, reserves free ids for
 * the car and its four seats, announces them to peers, builds the car and fires the links. A
 * peer's announcement must pass AcceptsAnnouncedIds, then builds from any car folder with the
 * announced ids. BuildCar places the car at the node's pose, records its id in created, which
 * GetTriggerTarget answers from, and seats the named characters.
 */
#include "game/missions/actions/krCreateCar.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/fx/decals/krDecalCarShadow.h"
#include "game/missions/actions/krCarFolderChoice.h"
#include "game/missions/actions/krCreateEntityBase.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace
{
// How far beyond its own count a peer's announced id may lie: the host makes
// entities of its own meanwhile, but never a million.
constexpr int64_t kAnnouncedIdReach = 0x100000;

bool HasSeat(const krNewCar& car, size_t seat)
{
    // A car without settings has no seats, and a seat counts only when its position is not exactly
    // (0, 0, 0).
    if (!car.Settings()) return false;
    const krVertex& at = car.Settings()->DriverSeats[seat].Position;
    return at.x != 0.0f || at.y != 0.0f || at.z != 0.0f;
}
} // namespace

void krCreateCar::DeclareMessages(krMessageDeclarer<krCreateCar>& messages)
{
    messages.Handle<krTriggerPreCache, &krCreateCar::OnTriggerPreCache>();
    messages.Handle<krTriggerDestroy, &krCreateCar::OnTriggerDestroy>();
    messages.Handle<krTriggerMessage, &krCreateCar::OnTriggerMessage>();
    messages.Handle<krCreateCarMessage, &krCreateCar::OnAnnouncement>();
    messages.Handle<krGetTriggerTarget, &krCreateCar::GetTriggerTarget>();
    messages.Handle<krTriggerOrientation, &krCreateCar::GetOrientation>();
    messages.Handle<krSerializeLoad, &krCreateCar::Read>();
    messages.Handle<krSerializeSave, &krCreateCar::Write>();
}

krCreateCar::krCreateCar()
{
    DeclareCreateCarDeliveryRules();
}

krCreateCar::~krCreateCar() = default;

void krCreateCar::OnTriggerPreCache()
{
    krScene* scene = GetOwnerScene();
    // The scene gets one car shadow decal: it is added only with a video device and only when none
    // is present yet.
    if (!Game().GetVideo() || !scene || scene->FindEntityOfClass(krDecalCarShadow::ClassId)) return;
    scene->AddEntity(std::make_unique<krDecalCarShadow>(context));
}

void krCreateCar::OnTriggerMessage(int32_t instigator)
{
    krScene* scene = GetOwnerScene();
    const std::optional<krString> folder = ChooseCarFolder(carName, krString(kOwnCarFolders));
    // With no matching folder or no scene, nothing is announced or built and the links do not
    // fire.
    if (!folder || !scene) return;
    krCreateCarData ids{};
    ids.instigator = instigator;
    // Free ids only: a reserved id never names an entity already there.
    ids.car = int32_t(scene->FreeId());
    // Every seat gets an id, whether or not it will hold a character.
    for (int32_t& seat : ids.seats)
        seat = int32_t(scene->FreeId());
    EnterMessageNameOnce<krCreateCarMessage>();
    // Peers receive the ids before the local build, and their BuildCar uses those same ids.
    SendToPeers(context, GetEntityId(), krCreateCarMessage::ClassId, EncodeCreateCar(ids));
    BuildCar(*folder, ids);
    Fire(false);
}

void krCreateCar::OnCreateCarMessage(const krCreateCarData& announced)
{
    if (!AcceptsAnnouncedIds(announced))
    {
        krConsoleHub::Printf("^1Car announcement refused: ids %d, %d, %d, %d, %d", announced.car,
                             announced.seats[0], announced.seats[1], announced.seats[2], announced.seats[3]);
        return;
    }
    // An announcement may name any car folder, not only the game's own.
    if (const std::optional<krString> folder = ChooseCarFolder(carName, krString(kAllCarFolders)))
        BuildCar(*folder, announced);
}

void krCreateCar::GetTriggerTarget(krTriggerTargets& request)
{
    krCreateEntityBase::AnswerTargets(GetOwnerScene(), created, request);
}

void krCreateCar::GetOrientation(krTriggerOrientationData& pose)
{
    pose.position = position;
    pose.orientation = orientation;
}

krNewCar* krCreateCar::BuildCar(const krString& folder, const krCreateCarData& ids)
{
    krScene* scene = GetOwnerScene();
    auto car = std::make_unique<krNewCar>(Game(), folder, settings.Skin(), tuningFile, settings.Variants());
    // A car that cannot be built has said why; it is left out of the game.
    krNewCar& made = *car;
    // The car enters the scene only if it is valid; otherwise nothing is recorded or seated and
    // nullptr is returned.
    if (!car->IsValid() || !scene || !scene->AddEntityWithId(std::move(car), ids.car)) return nullptr;
    // Headlights follow the game's default setting, and are off without a game.
    made.SetHeadlights(context && context->GetDefaultCarLights() ? 1 : 0);
    made.PlaceAt(krMatrix34::FromRotation(orientation.ToMatrix(), position));
    created.push_back(ids.car);
    SeatCharacters(made, ids);
    return &made;
}

void krCreateCar::SeatCharacters(krNewCar& car, const krCreateCarData& ids)
{
    krScene* scene = GetOwnerScene();
    // Characters exist only in a game.
    if (!context) return;
    for (size_t seat = 0; seat < characterNames.size(); ++seat)
    {
        if (characterNames[seat].IsEmpty() || !HasSeat(car, seat)) continue;
        auto character =
            std::make_unique<krAnimatedDriver>(*context, characterNames[seat], &car, int32_t(seat));
        krAnimatedDriver* seated = character.get();
        // A character whose id the scene refuses is dropped, and its seat stays empty.
        if (!scene->AddEntityWithId(std::move(character), ids.seats[seat])) continue;
        car.SeatOccupant(seat, seated);
    }
}

bool krCreateCar::AcceptsAnnouncedIds(const krCreateCarData& announced) const
{
    const krScene* scene = GetOwnerScene();
    if (!scene) return false;
    const int32_t ids[] = {announced.car, announced.seats[0], announced.seats[1], announced.seats[2],
                           announced.seats[3]};
    // Ids are accepted up to kAnnouncedIdReach past the scene's next id: with a next id of 500,
    // ids up to 1049076 pass.
    const int64_t reach = int64_t(scene->GetNextId()) + kAnnouncedIdReach;
    for (size_t i = 0; i < std::size(ids); ++i)
    {
        const int32_t id = ids[i];
        // A zero, negative, out-of-reach or already used id refuses the whole announcement.
        if (id <= 0 || int64_t(id) > reach || scene->GetEntity(id)) return false;
        // So does any id repeated among the five, such as car 7 with seat 7.
        if (std::find(ids, ids + i, id) != ids + i) return false;
    }
    return true;
}

void krCreateCar::OnTriggerDestroy()
{
    Destroy(nullptr);
}

void krCreateCar::OnAnnouncement(const krCreateCarData& announced, int32_t size, int32_t, int32_t)
{
    // Payloads whose size differs from krCreateCarData are ignored.
    if (size == int32_t(sizeof(krCreateCarData))) OnCreateCarMessage(announced);
}
