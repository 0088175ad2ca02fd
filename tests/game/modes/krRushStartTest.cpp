// The rush start: a driver for every car of its subjects by who drives it and
// the game type, the HUD told of each car, the map, and the drivers held until
// the countdown ends.
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetScene.h"
#include "game/ai/krHumanDriver.h"
#include "game/ai/krNewRaceDriver.h"
#include "game/ai/krRemoteDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/krRunningGame.h"
#include "game/car/krCarMessageClasses.h"
#include "game/hud/krHUDMap.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krRushTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestNetServer.h"

#include <gtest/gtest.h>

namespace
{

// Sets a global engine variable that outlives the test, so Field sets its own values and tests
// that change one set it back.
void SetVariable(const char16_t* name, const char16_t* value)
{
    krVariables.Set(krString(name), krString(value), true);
}

// A start node whose subject is a TestTargets answer listing the cars, and whose link is a relay
// that records each firing.
struct Field : RushRig
{
    Field()
    {
        // Automation off, the player kept off the map and game type 1, so each test starts from
        // the same settings.
        SetVariable(u"Automation", u"0");
        SetVariable(u"HUDMapShowPlayer", u"0");
        SetVariable(u"ForcedGameType", u"1");
        subject = Add<TestTargets>();
        start = Add<krRushStart>();
        start->subjects = {subject->GetEntityId()};
        relay = Add<TestRelay>();
        start->links = {relay->GetEntityId()};
    }
    // Makes a car, marks it AI-handled or not, copies the four occupant ids into its crew and
    // lists it in the subject, which is how the start node finds it.
    TestRaceCar* RaceCar(bool ai, std::array<uint64_t, 4> occupants = {})
    {
        TestRaceCar* car = Car();
        krCarInternals::Inputs(*car).aiHandling = ai ? 1 : 0;
        std::copy(occupants.begin(), occupants.end(), krCarInternals::Crew(*car).occupantSteamIds);
        subject->ids.push_back(car->GetEntityId());
        return car;
    }
    // The class of each driver made, in order.
    std::vector<std::string> Drivers()
    {
        std::vector<std::string> classes;
        for (const int32_t id : start->createdDrivers)
        {
            // A driver deleted since it was made shows as "gone" instead of a class name.
            krMessageReceiver* driver = scene.GetEntity(id);
            classes.push_back(driver ? driver->GetClassName().ToUtf8() : "gone");
        }
        return classes;
    }
    // at() throws for an index past the drivers made, so a missing driver fails the test rather
    // than reading out of range.
    krDriver* Driver(size_t index)
    {
        return dynamic_cast<krDriver*>(scene.GetEntity(start->createdDrivers.at(index)));
    }
    std::vector<std::string> AddCars()
    {
        std::vector<std::string> calls;
        // Only the AddCar lines are kept from what the HUD script heard, in call order.
        for (const std::string& line : Heard())
            if (line.starts_with("AddCar")) calls.push_back(line);
        return calls;
    }
    // The line kRushHudScript's HUD_AddCar writes for this car.
    static std::string AddCar(const krNewCar* car, bool player)
    {
        return "AddCar " + std::to_string(car->GetEntityId()) + (player ? " true" : " false");
    }
    void Start() { Fire(*start, 9); }

    TestTargets* subject = nullptr;
    krRushStart* start = nullptr;
    TestRelay* relay = nullptr;
};

TEST(krRushStart, ASinglePlayerGameGivesThePlayerAHumanDriverAndTheOpponentsRaceDriversHeldUntilZero)
{
    Field field;
    // One slot, so the player's car can be bound to it and its camera pointed at the car.
    krEntityCamera& camera = field.AddSlot();
    TestRaceCar* player = field.RaceCar(false);
    TestRaceCar* opponent = field.RaceCar(true);
    ConsoleCapture console;
    field.Start();
    // Without a network every car is local, so each of the two cars prints index 0.
    EXPECT_EQ(console.Count(u"LocalIndex = 0"), 2) << "every car is local";
    // The countdown starts at 3 seconds; the drivers are made at once but stay disabled.
    EXPECT_EQ(field.start->countdown, 3.0f);
    EXPECT_EQ(field.Drivers(), (std::vector<std::string>{"krHumanDriver", "krSmartRaceDriver"}));
    EXPECT_EQ(field.AddCars(),
              (std::vector<std::string>{Field::AddCar(player, true), Field::AddCar(opponent, false)}));
    EXPECT_EQ(player->Crew().LocalPlayerCar(), 1);
    EXPECT_EQ(field.rush.slots[0].car, player->GetEntityId()) << "the player's slot is bound";
    EXPECT_EQ(camera.targetId, player->GetEntityId());
    // The opponent's crew names the driver made for it, the second in creation order.
    EXPECT_EQ(opponent->Crew().DriverId(), field.start->createdDrivers[1]);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(field.Driver(i)->IsEnabled()) << i;
    EXPECT_TRUE(field.relay->heard.empty()) << "the links wait for the countdown";

    // Twelve updates of 0.25 s bring the 3 s countdown to zero: then every driver is enabled and
    // the links fire once with the start's id.
    for (int update = 0; update < 12; ++update)
        field.Update(*field.start, 0.25f);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(field.Driver(i)->IsEnabled()) << i;
    EXPECT_EQ(field.relay->heard, std::vector<int32_t>{field.start->GetEntityId()});
}

TEST(krRushStart, LocalAICarsGetSmartRaceDriversInTheRacingTypesAndRaceDriversOtherwise)
{
    // Types 1, 6, 7 and 8 give a local AI car a smart race driver; types 2 and 3 give it a new
    // race driver.
    const struct
    {
        const char16_t* forced;
        int32_t gameType;
        const char* driver;
    } cases[] = {{u"1", 1, "krSmartRaceDriver"}, {u"6", 6, "krSmartRaceDriver"},
                 {u"7", 7, "krSmartRaceDriver"}, {u"8", 8, "krSmartRaceDriver"},
                 {u"2", 2, "krNewRaceDriver"},   {u"3", 3, "krNewRaceDriver"}};
    for (const auto& c : cases)
    {
        Field field;
        SetVariable(u"ForcedGameType", c.forced);
        field.RaceCar(true);
        field.Start();
        EXPECT_EQ(field.Drivers(), std::vector<std::string>{c.driver}) << c.gameType;
        // The type forced through the variable is copied into the game's options.
        EXPECT_EQ(field.rush.options.gameType, c.gameType) << "the forced type is written into the game";
    }
}

TEST(krRushStart, AutomationAndAGameWithoutPlayerSlotsHandThePlayersCarToARaceDriver)
{
    for (const bool automation : {true, false})
    {
        Field field;
        // With automation on, a slot exists but the player's car still gets an AI driver; with it
        // off, there is no slot to put a human in.
        if (automation) SetVariable(u"Automation", u"1");
        krEntityCamera* camera = automation ? &field.AddSlot() : nullptr;
        TestRaceCar* player = field.RaceCar(false);
        ConsoleCapture console;
        field.Start();
        SetVariable(u"Automation", u"0");
        EXPECT_EQ(field.Drivers(), std::vector<std::string>{"krSmartRaceDriver"}) << automation;
        // The HUD is still told the car is the player's.
        EXPECT_EQ(field.AddCars(), std::vector<std::string>{Field::AddCar(player, true)});
        if (camera)
        {
            EXPECT_EQ(camera->targetId, player->GetEntityId()) << "slot 0's camera follows it";
        }
        // The console shows the local index line and nothing else.
        EXPECT_EQ(console.Lines().size(), 1u) << "only the local index is printed";
    }
}

TEST(krRushStart, InANetworkedGameTheHighestSeatOfThisMachinesUserMakesTheCarLocal)
{
    Field field;
    field.rush.client = field.rush.steam = true;
    field.rush.ownSteamId = 42;
    field.AddSlot();
    // Seats 1 and 3 hold this user's id 42; the highest, 3, is the local seat, printed once and
    // given to the human driver.
    TestRaceCar* mine = field.RaceCar(false, {7, 42, 9, 42});
    TestRaceCar* theirs = field.RaceCar(false, {7, 8, 9, 10});
    ConsoleCapture console;
    field.Start();
    EXPECT_EQ(console.Count(u"LocalIndex = 3"), 1);
    EXPECT_EQ(console.Count(u"LocalIndex"), 1);
    EXPECT_EQ(field.Drivers(), (std::vector<std::string>{"krHumanDriver", "krRemoteDriver"}));
    EXPECT_EQ(static_cast<krHumanDriver*>(field.Driver(0))->seatIndex, 3);
    EXPECT_EQ(mine->Crew().LocalPlayerCar(), 1);
    // The car with no seat of this user is not local and gets a remote driver.
    EXPECT_EQ(theirs->Crew().LocalPlayerCar(), 0);
    EXPECT_EQ(field.AddCars(),
              (std::vector<std::string>{Field::AddCar(mine, true), Field::AddCar(theirs, false)}));
}

// Controls as a peer's machine sends them, delivered with the pair they came by.
bool TakesPeerControls(krNewCar& car, int32_t connection)
{
    // The throttle differs per connection (0.57 for 7, 0.58 for 8) and the received flag is
    // cleared first, so a pass means this very message was taken.
    krCarControls controls;
    controls.Throttle = 0.5f + float(connection) / 100.0f;
    krCarInternals::Inputs(car).inputReceived = 0;
    car.HandleMessage(krNewCar::krCarInput::ClassId, &controls, int32_t(sizeof(controls)), connection, 0);
    // True only if the message was accepted and its throttle stored.
    return car.Inputs().InputReceived() != 0 && car.Inputs().Controls().Throttle == controls.Throttle;
}

TEST(krRushStart, ADirectHostTakesARemoteCarsInputFromItsDriversConnectionOnly)
{
    // The same cars, first under a direct host, then under a Steam host.
    for (const bool steam : {false, true})
    {
        Field field;
        // On the direct path a player is known by its connection's id, and
        // the server's own players, who have none, by 0 (as every empty seat).
        const std::unique_ptr<krNetConnectionManager> server = MakeTestNetServer();
        const krNetConnection& drivers = AddTestNetClient(*server, 7);
        const krNetConnection& other = AddTestNetClient(*server, 8);
        field.rush.server = true;
        field.rush.steam = steam;
        field.rush.netServer = server.get();
        field.rush.ownSteamId = steam ? 1 : 0;
        // The driven car belongs to connection 7's player; id 99 matches no connection.
        TestRaceCar* driven = field.RaceCar(false, {7, 0, 0, 0});
        TestRaceCar* unknown = field.RaceCar(false, {99, 0, 0, 0});
        // Only the direct host gets a car of its own; its first seat is marked taken, which sets
        // it apart from the clients' cars whose other seats are also 0.
        TestRaceCar* own = steam ? nullptr : field.RaceCar(true, {0, 0, 0, 0});
        if (own) krCarInternals::Crew(*own).seatTaken[0] = 1;
        field.Start();
        const auto route = drivers.receivers.find(driven->GetEntityId());
        if (steam)
        {
            EXPECT_EQ(field.Drivers(), (std::vector<std::string>{"krRemoteDriver", "krRemoteDriver"}));
            // On Steam both cars get remote drivers and no connection gets a receiver.
            EXPECT_TRUE(drivers.receivers.empty()) << "a Steam host routes nothing";
            continue;
        }
        // Only the server's own car is local: the clients' cars are not
        // taken for the server's by their empty seats.
        EXPECT_EQ(field.Drivers(),
                  (std::vector<std::string>{"krRemoteDriver", "krRemoteDriver", "krSmartRaceDriver"}));
        EXPECT_EQ(driven->Crew().LocalPlayerCar(), 0);
        EXPECT_EQ(own->Crew().LocalPlayerCar(), 1);
        ASSERT_NE(route, drivers.receivers.end());
        // Only connection 7 routes to the driven car, and only car input; the unknown car gets no
        // route and connection 8 gets none.
        EXPECT_EQ(route->second.receiver, driven);
        EXPECT_EQ(route->second.messageIds, std::vector<int32_t>{krCarInput::ClassId});
        EXPECT_EQ(drivers.receivers.size(), 1u);
        EXPECT_FALSE(drivers.receivers.contains(unknown->GetEntityId()));
        EXPECT_TRUE(other.receivers.empty());

        // The car takes controls from its driver's connection, and from no other.
        EXPECT_TRUE(TakesPeerControls(*driven, 7));
        // The same input from connection 8 is refused, the unknown car takes nothing from 7, and
        // neither does the server's own car.
        EXPECT_FALSE(TakesPeerControls(*driven, 8));
        EXPECT_FALSE(TakesPeerControls(*unknown, 7));
        EXPECT_FALSE(TakesPeerControls(*own, 7));
    }
}

TEST(krRushStart, ADirectClientDrivesOnlyTheCarOfItsConnection)
{
    Field field;
    field.rush.client = true;
    field.AddSlot();
    // The client's own id is its connection's; the server's players are 0.
    field.rush.ownPlayerId = 7;
    // Seat 0 holds 7, this client's own id, so this car is the client's.
    TestRaceCar* mine = field.RaceCar(false, {7, 0, 0, 0});
    TestRaceCar* servers = field.RaceCar(false, {0, 0, 0, 0});
    TestRaceCar* ai = field.RaceCar(true, {0, 0, 0, 0});
    // All three cars have a taken first seat, so only the occupant ids tell them apart.
    for (TestRaceCar* car : {mine, servers, ai})
        krCarInternals::Crew(*car).seatTaken[0] = 1;
    field.Start();
    // On a client only its own car gets a human driver; the server's player and the AI car both
    // get remote drivers.
    EXPECT_EQ(field.Drivers(),
              (std::vector<std::string>{"krHumanDriver", "krRemoteDriver", "krRemoteDriver"}));
    EXPECT_EQ(mine->Crew().LocalPlayerCar(), 1);
}

TEST(krRushStart, TheMapShowsEveryCarOnceAndThePlayersOnlyWhenAsked)
{
    for (const bool showPlayer : {false, true})
    {
        Field field;
        SetVariable(u"HUDMapShowPlayer", showPlayer ? u"1" : u"0");
        // The map is made with no running game and added to the scene, where the start node finds
        // it.
        auto* map = krAddToScene(field.scene, std::make_unique<krHUDMap>(NoRunningGame(), krString()));
        field.AddSlot();
        TestRaceCar* player = field.RaceCar(false);
        TestRaceCar* opponent = field.RaceCar(true);
        // The opponent is added before the start and must still be shown only once.
        map->AddOnce(opponent->GetEntityId());
        field.Start();
        SetVariable(u"HUDMapShowPlayer", u"0");
        // The player's car is added after the opponent only when HUDMapShowPlayer is 1.
        const std::vector<int32_t> shown =
            showPlayer ? std::vector<int32_t>{opponent->GetEntityId(), player->GetEntityId()}
                       : std::vector<int32_t>{opponent->GetEntityId()};
        EXPECT_EQ(map->GetShownIds(), shown) << showPlayer;
    }
}

TEST(krRushStart, ASecondFiringMakesNewDriversAndLeavesTheFirstOnesHeld)
{
    Field field;
    TestRaceCar* opponent = field.RaceCar(true);
    // The opponent is listed twice, so it is set up twice and gets two drivers.
    field.subject->ids.push_back(opponent->GetEntityId());
    field.Start();
    const std::vector<int32_t> first = field.start->createdDrivers;
    EXPECT_EQ(first.size(), 2u) << "a car answered twice is set up twice";
    // Four updates make one second, so the first countdown is still running when the node fires
    // again.
    for (int update = 0; update < 4; ++update)
        field.Update(*field.start, 0.25f);
    // The second firing restarts the countdown at 3 and replaces createdDrivers with two new
    // drivers.
    field.Start();
    EXPECT_EQ(field.start->countdown, 3.0f);
    EXPECT_EQ(field.start->createdDrivers.size(), 2u);
    for (int update = 0; update < 12; ++update)
        field.Update(*field.start, 0.25f);
    // The first drivers are no longer tracked, so they stay disabled; the links fire once, for the
    // second countdown only.
    for (const int32_t id : first)
        EXPECT_FALSE(dynamic_cast<krDriver*>(field.scene.GetEntity(id))->IsEnabled());
    EXPECT_TRUE(field.Driver(0)->IsEnabled());
    EXPECT_EQ(field.relay->heard.size(), 1u);
}

TEST(krRushStart, DisabledItDoesNothingAndWithoutSubjectsItStillCountsDownAndFires)
{
    Field disabled;
    disabled.RaceCar(true);
    // A disabled node leaves the countdown at -1 and makes no drivers.
    disabled.start->enabled = 0;
    disabled.Start();
    EXPECT_EQ(disabled.start->countdown, -1.0f);
    EXPECT_TRUE(disabled.start->createdDrivers.empty());

    Field empty;
    // Zero, an id with no entity and the relay, which lists no cars, give no drivers; the
    // countdown still runs and the links fire.
    empty.start->subjects = {0, 0x7FFF0000, empty.relay->GetEntityId()};
    empty.Start();
    EXPECT_TRUE(empty.start->createdDrivers.empty());
    for (int update = 0; update < 12; ++update)
        empty.Update(*empty.start, 0.25f);
    EXPECT_EQ(empty.relay->heard, std::vector<int32_t>{empty.start->GetEntityId()});
}

TEST(krRushStart, DriversGoneBeforeZeroAndEntitiesThatAreNoCarsAreLeftAlone)
{
    Field field;
    TestRaceCar* opponent = field.RaceCar(true);
    TestProp* prop = field.Entity<TestProp>();
    // A prop and an id with no entity are skipped.
    field.subject->ids.push_back(prop->GetEntityId());
    field.subject->ids.push_back(0x7FFF0000);
    field.Start();
    ASSERT_EQ(field.start->createdDrivers.size(), 1u) << "only the car gets a driver";
    // Deleting the only driver before zero must not stop the countdown: the links still fire once.
    field.scene.DeleteEntityById(field.start->createdDrivers[0], true);
    for (int update = 0; update < 12; ++update)
        field.Update(*field.start, 0.25f);
    EXPECT_EQ(field.relay->heard.size(), 1u);
    // The car still names the deleted driver's id.
    EXPECT_EQ(opponent->Crew().DriverId(), field.start->createdDrivers[0]);
}

} // namespace
