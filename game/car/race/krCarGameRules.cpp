// The car's answers to the camera editor and the camera's override, the race
// checkpoints and the listeners it keeps, the end of a stunt and the game's
// reset. In the stunt game (type 2) a driver thrown out of the car is what the
// camera follows, so the camera settings are the driver's then.
#include "engine/core/base/krMessageNameRegistry.h"
#include "game/base/krGameMission.h"
#include "game/base/krGamePlayers.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krNewCar.h"
#include "game/car/state/net/krCarPeerCodecs.h"

#include <algorithm>

namespace
{
constexpr int32_t kStuntGame = 2;
constexpr int32_t kSeatCount = 4;
// The camera mode that shows a driver thrown out of the car.
constexpr int32_t kThrownDriverMode = 9;
// 20 degrees, from the constants as single-precision products.
constexpr float kThrownDriverAngle = 3.1415927f / 180.0f * 20.0f;

template <class M> void TellDriver(const krNewCar& car, int32_t checkpoint)
{
    EnterMessageNameOnce<M>();
    krMessageReceiver* driver = krScene::GetEntity(car.GetOwnerScene(), car.Crew().DriverId());
    if (!driver) return;
    krEntityIdData target{checkpoint};
    krSendMessage<M>(*driver, target);
}

template <class T> void EraseFirst(std::vector<T>& list, const T& value)
{
    if (auto found = std::find(list.begin(), list.end(), value); found != list.end()) list.erase(found);
}
} // namespace

krCarOccupant* krNewCar::LaunchedOccupant(int32_t seat) const
{
    if (seat < 0 || seat >= kSeatCount) return nullptr;
    auto* occupant = dynamic_cast<krCarOccupant*>(crew.seats[seat]);
    return occupant && occupant->IsLaunched() ? occupant : nullptr;
}

void krNewCar::OnCamEdit(krCamEditData& edit)
{
    krCarOccupant* driver = GameType() == kStuntGame ? LaunchedOccupant(0) : nullptr;
    if (driver)
        edit.settings = &driver->GetCameraSettings();
    else if (edit.index >= 0 && size_t(edit.index) < settings->Cameras.size())
        edit.settings = &settings->Cameras[size_t(edit.index)];
}

void krNewCar::OnCamSave()
{
    krCarOccupant* driver = GameType() == kStuntGame ? LaunchedOccupant(0) : nullptr;
    if (driver)
        driver->SaveCamera();
    else
        SaveCarCameras(*settings);
}

void krNewCar::OnCamModeOverride(krCamModeOverrideData& wanted)
{
    const krGamePlayers& game = Game();
    const int32_t player = std::max(game.FindPlayerByCamera(wanted.camera), 0);
    // Without a player slot, or with a seat the car has not, nothing changes.
    if (player >= game.GetPlayerSlotCount()) return;
    const int32_t seat = game.GetPlayerSeat(player);
    if (seat < 0 || seat >= kSeatCount) return;
    if (condition.health == 0.0f || condition.destroyed) wanted.reposition = 0;
    if (!LaunchedOccupant(seat)) return;
    if (GameType() == kStuntGame)
    {
        wanted.mode = 0;
        return;
    }
    wanted.mode = kThrownDriverMode;
    wanted.fov = kThrownDriverAngle;
}

void krNewCar::OnAddCheckpoint(const krAddCheckpointData& checkpoint)
{
    race.checkpointTime += checkpoint.time;
    race.checkpointTargets.push_back(checkpoint.checkpoint);
    TellDriver<krAddTarget>(*this, checkpoint.checkpoint);
    race.checkpointTimed = checkpoint.time >= 0.0f;
}

void krNewCar::OnDelCheckpoint(const krEntityIdData& checkpoint)
{
    // Counted whether or not it was to be passed.
    ++race.passedCheckpoints;
    EraseFirst(race.checkpointTargets, checkpoint.entity);
    TellDriver<krDelTarget>(*this, checkpoint.entity);
}

void krNewCar::CountDownCheckpointTime(float dt)
{
    if (!race.checkpointTargets.empty()) race.checkpointTime -= dt;
}

void krNewCar::OnAddEntityListener(const krEntityIdData& listener)
{
    if (std::find(condition.listeners.begin(), condition.listeners.end(), listener.entity) ==
        condition.listeners.end())
        condition.listeners.push_back(listener.entity);
}

void krNewCar::OnDelEntityListener(const krEntityIdData& listener)
{
    EraseFirst(condition.listeners, listener.entity);
}

void krNewCar::OnStuntFinished(uint8_t, const krSender& sender)
{
    if (!TakesHostRecord(Game(), GetEntityId(), u"krStuntFinished", sender)) return;
    CallScriptEvent("HUD_StuntFinished");
    // Announced, also when the script failed: the stunt is not finished twice.
    race.stuntFinished = 1;
}

void krNewCar::OnGameReset()
{
    race.stuntFinished = 0;
    // The mission makes its cars again.
    Release(true);
}

void krNewCar::FinishRace()
{
    inputs.controls.Handbrake = 1;
    condition.invulnerable = 1;
    race.finished = 1;
}
