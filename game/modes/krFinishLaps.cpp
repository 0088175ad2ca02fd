// Lap counting at the finish line: the lap announced to every peer, the HUD
// script asked whether it ends the car's race, and a finished car handed over.
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/scene/krScene.h"
#include "game/ai/krHumanDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/modes/krFinish.h"
#include "game/modes/krRaceCar.h"

void krFinish::OnTriggerMessage(int32_t instigator)
{
    AnnounceEntityId(*this, context, krFinishMessage::ClassId, {instigator});
}

// Every racer entry whose car matches the lap is handled. Start removes duplicate cars, so
// normally there is one match.
void krFinish::OnFinishMessage(const krEntityIdData& lap)
{
    // The script and the links may change the field: it is read afresh each time.
    for (size_t i = 0; i < racers.size(); ++i)
    {
        if (racers[i].car != lap.entity) continue;
        krNewCar* car = FindCar(GetOwnerScene(), lap.entity);
        // A wrecked car counts no lap.
        if (!car || car->Condition().Health() == 0.0f) continue;
        const bool finished = AskHudLap(*car);
        if (finished)
        {
            // The car is marked finished and put in its finished state before the lap links fire,
            // so anything the links start already sees it finished.
            raceDecided = 1;
            racers[i].finished = 1;
            PutInFinishedState(*car);
        }
        FireListFrom(lap.entity, lapLinks, false);
        // The handover runs after the links, because they may have changed racers. This is why
        // OnCarFinished checks the index again.
        if (finished) OnCarFinished(i);
    }
    // The check runs even when no racer matched the lap, so a car that was wrecked in the meantime
    // can still end the race.
    EndWhenAllFinished();
}

bool krFinish::AskHudLap(const krNewCar& car) const
{
    krLuaHost* host = Game().GetScriptHost();
    if (!host || !host->GetState()) return false;
    lua_State* state = host->GetState();
    // The Lua stack is put back to top on every path, whatever the call left on it.
    const int top = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "HUD_Lap");
    NewScriptBlock<krCarScriptValue>(state, kCarScriptTypeName)->carId = car.GetEntityId();
    // If the call fails, the answer is false. On success, any true Lua value (anything but nil or
    // false) means finished.
    const bool finished = host->Call(1, 1) && lua_toboolean(state, -1);
    lua_settop(state, top);
    return finished;
}

void krFinish::OnCarFinished(size_t index)
{
    // If the links shrank the field, an index past the end is ignored.
    if (index >= racers.size()) return;
    const int32_t carId = racers[index].car;
    krScene* scene = GetOwnerScene();
    krNewCar* car = FindCar(scene, carId);
    if (!car) return;
    if (krMessageReceiver* driver = krScene::GetEntity(scene, car->Crew().DriverId()))
    {
        const int32_t gameType = CurrentGameType(Game());
        if (driver->GetClassId() == krHumanDriver::ClassId)
        {
            // The human driver is always released. An AI race driver replaces it only outside
            // offroad games, for a car with health left, and when there is a context.
            driver->Release(true);
            // Drivers exist only in a game.
            if (gameType != krGameTypeOffroad && car->Condition().Health() != 0.0f && context)
            {
                auto ai = std::make_unique<krSmartRaceDriver>(*context);
                ai->carId = carId;
                if (krSmartRaceDriver* joined = krSmartRaceDriver::Activate(std::move(ai), 0))
                    joined->Enable();
            }
        }
        else if (gameType == krGameTypeOffroad)
            driver->Release(true);
    }
    const int32_t slot = context ? context->FindPlayerByCar(carId) : -1;
    // Cars that no player owns get no camera change.
    if (slot == -1) return;
    if (krEntityCamera* camera = context->GetPlayerCamera(slot))
        camera->SetCameraMode(krEntityCamera::kSpectatorMode);
}
