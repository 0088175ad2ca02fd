// The rush start's drivers for the cars of its subjects.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krReplication.h"
#include "game/ai/krHumanDriver.h"
#include "game/ai/krNewRaceDriver.h"
#include "game/ai/krRemoteDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krCarMessageClasses.h"
#include "game/car/krNewCar.h"
#include "game/modes/krHUDMapEntities.h"
#include "game/modes/krRushScript.h"
#include "game/modes/krRushStart.h"
#include "game/roadnets/krLevelNets.h"

#include <memory>

namespace
{
bool IsVariableSet(const krGameServices& game, const char16_t* name)
{
    return game.GetSettings().Get(name).GetInt(0) != 0;
}

bool DrivesSmartly(int32_t gameType)
{
    return gameType == krGameTypeRace || gameType == krGameTypeNightshift || gameType == krGameTypeSpeed ||
           gameType == krGameTypeOffroad;
}
} // namespace

void krRushStart::SetUpCar(krNewCar& car)
{
    const int32_t seat = FindLocalSeat(car);
    car.MarkLocalPlayerCar(seat >= 0);
    if (seat >= 0) krConsoleHub::Printf("LocalIndex = %d", seat);
    const bool aiCar = car.Inputs().AiHandling() != 0;
    car.EnableChassis();
    // A player's car on a machine without player slots (a dedicated host)
    // goes to the AI, as with "Automation".
    const bool playerSlots = context && context->GetPlayerSlotCount() > 0;
    if (seat < 0)
        AddRemoteDriver(car);
    else if (!aiCar && !IsVariableSet(Game(), u"Automation") && playerSlots)
        AddHumanDriver(car, seat);
    else
        AddRaceDriver(car);
}

int32_t krRushStart::FindLocalSeat(const krNewCar& car) const
{
    if (!context || !context->Replication().InSession()) return 0;
    const uint64_t own = context->GetOwnPlayerId();
    int32_t seat = -1;
    // The highest matching seat counts. Id 0 names a direct server's own
    // players, but also every empty seat: there only a taken seat counts.
    for (int32_t j = 0; j < 4; ++j)
        if (car.Crew().OccupantSteamIds()[j] == own && (own != 0 || car.Crew().SeatTaken()[j])) seat = j;
    return seat;
}

void krRushStart::AddHumanDriver(krNewCar& car, int32_t seat)
{
    const int32_t carId = car.GetEntityId();
    const int32_t found = context->FindPlayerByCar(carId);
    const int32_t slot = found >= 0 ? found : 0;
    auto driver = std::make_unique<krHumanDriver>(*context, slot, seat);
    driver->carId = carId;
    krHumanDriver& made = *driver;
    krScene* scene = GetOwnerScene();
    if (!scene || !scene->AddEntity(std::move(driver))) return;
    TellHudAddCar(Game().GetScriptHost(), carId, true);
    made.BindPlayerSlot();
    if (krEntityCamera* camera = context->GetPlayerCamera(slot)) SettleCamera(*camera);
    Keep(made);
    if (IsVariableSet(Game(), u"HUDMapShowPlayer")) ShowOnMap(carId);
}

void krRushStart::AddRaceDriver(krNewCar& car)
{
    const int32_t carId = car.GetEntityId();
    // Drivers exist only in a game.
    if (context && DrivesSmartly(CurrentGameType(*context)))
    {
        auto driver = std::make_unique<krSmartRaceDriver>(*context);
        driver->carId = carId;
        if (krDriver* joined = krSmartRaceDriver::Activate(std::move(driver), 0)) Keep(*joined);
    }
    else if (context)
    {
        auto driver = std::make_unique<krNewRaceDriver>(*context);
        driver->carId = carId;
        krLevelNets* nets = context->GetLevelNets();
        if (krDriver* joined = krNewRaceDriver::Activate(std::move(driver), nets ? nets->CarNet : nullptr, 0))
            Keep(*joined);
    }
    // A player's car that the AI drives is still the player's.
    const bool playerCar = car.Inputs().AiHandling() == 0;
    TellHudAddCar(Game().GetScriptHost(), carId, playerCar);
    ShowOnMap(carId);
    if (playerCar && context)
        if (krEntityCamera* camera = context->GetPlayerCamera(0)) camera->SetTarget(carId);
}

void krRushStart::AddRemoteDriver(krNewCar& car)
{
    if (context)
        if (krDriver* joined =
                krRemoteDriver::Activate(std::make_unique<krRemoteDriver>(*context), 0, *context))
            Keep(*joined);
    TellHudAddCar(Game().GetScriptHost(), car.GetEntityId(), false);
    RouteCarInput(car);
    ShowOnMap(car.GetEntityId());
}

void krRushStart::Keep(krDriver& driver)
{
    driver.Disable();
    createdDrivers.push_back(driver.GetEntityId());
}

void krRushStart::RouteCarInput(krNewCar& car) const
{
    // Only a direct server's connections carry a player's controls to its car.
    if (!context || !context->Replication().Reaches(krAudience::Clients, krOver::DirectOnly)) return;
    krNetConnectionManager* server = context->GetNetServer();
    if (!server) return;
    // On the direct path a player's identity is its connection's pair, low word first.
    const uint64_t player = car.Crew().OccupantSteamIds()[0];
    krNetConnection& connection =
        server->FindConnection(int32_t(uint32_t(player)), int32_t(uint32_t(player >> 32)));
    if (!connection.IsOpen()) return;
    krNetConnection::ReceiverEntry& entry = connection.RegisterReceiver(car.GetEntityId());
    entry.receiver = &car;
    entry.messageIds.push_back(krCarInput::ClassId);
    // The car takes its controls from that connection alone.
    car.SetOwnerConnection(connection.pair[0], connection.pair[1]);
}

void krRushStart::ShowOnMap(int32_t carId) const
{
    if (krHUDMapEntities* map = krHUDMapEntities::Find(GetOwnerScene())) map->AddOnce(carId);
}
