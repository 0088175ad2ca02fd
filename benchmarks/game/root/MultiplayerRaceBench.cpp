// The direct server's world step of the demo's multiplayer race beside the
// single-player demo race, in one run, on one core ("MulticorePhysics" off),
// seed 7, a fixed step of 1/60 s a frame. Baseline: the demo mission raced by
// eight race-AI cars in a game context, as the run command races it. Ours: a
// game root serving the demo course as "DemoMP" writes it, for eight players,
// to eight remote records, each bound to a direct connection over loopback
// sockets from a client in this process; the server drives none of the cars.
// Every frame each client's race driver (a race-AI driver on the server's
// view of the car, run between the server's steps as a client runs it on
// its own machine, held during them) makes its car's controls, which the
// client sends when they change and the server takes only from that
// connection in its step; the client reads what comes back. The server's world update
// polls, receives from and flushes the connections, each car sending its
// state unreliably to every client. Only the server's step is timed, the
// baseline's likewise; the figures are the mean time of a step. Goal: at
// most 1.3 times the baseline.
#include "benchmarks/support/DemoRaceScripts.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "engine/net/krDirectSession.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "game/ai/krRemoteDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/krScriptGame.h"
#include "game/car/state/net/krCarWireRecords.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krDemoRaceRig.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

constexpr size_t kRaceCars = 8;
constexpr float kFrame = 1.0f / 60.0f;
// Three laps take less.
constexpr int kFrames = 60 * 60 * 4;

std::vector<krNewCar*> CarsOf(krNetScene& scene)
{
    std::vector<krMessageReceiver*> found;
    scene.FindAllEntitiesOfClass(found, krNewCar::ClassId);
    std::vector<krNewCar*> cars;
    for (krMessageReceiver* entity : found)
        cars.push_back(static_cast<krNewCar*>(entity));
    return cars;
}

struct RaceRun
{
    int frames = 0;
    double wall = 0.0;
    bool done = false;
    // Why it did not end, when a script error says.
    std::string why;
};

// The single-player race.
RaceRun SinglePlayerRace()
{
    demorace::DemoRaceRig demo(mission::DemoMission(), bench::DemoRaceScripts(), kRaceCars);
    demo.rig.Set(u"FixedFPS", u"60");
    AppendSinglePlayerSetups(demo.rig.context.playerSetups);
    SeedRandom(7);
    RaceRun run;
    demo.Start();
    krGameLayer* layer = demo.rig.Layer();
    for (; layer && run.frames < kFrames && !bench::DemoRaceOver(demo.host); ++run.frames)
    {
        const auto begin = std::chrono::steady_clock::now();
        layer->Update(kFrame);
        run.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    run.done = bench::DemoRaceOver(demo.host);
    if (!run.done) run.why = bench::FirstScriptError(demo.rig.console);
    return run;
}

// A game root serving the race to eight remote records, with the demo's
// files, scripts and race settings as the context rig gives them.
struct ServerRig
{
    ServerRig()
    {
        scriptHost = &host;
        RegisterCarScriptType(host);
        BindScriptGame(host.GetState(), &house.Game());
        RegisterModeTriggerClasses();
        for (const auto& [name, value] :
             {std::pair{u"ForcedGameType", u"1"}, std::pair{u"Automation", u"1"},
              std::pair{u"MulticorePhysics", u"0"}, std::pair{u"FixedFPS", u"60"}})
            krVariables.Set(krString(name), krString(value));
        PutDemoLevelAndCar(files);
        const std::vector<uint8_t> race = mission::DemoMission(int32_t(kRaceCars));
        files.Put(kRaceMission, std::string(race.begin(), race.end()));
        host.RunUtf8(0, bench::DemoRaceScripts("demoPlayers = " + std::to_string(kRaceCars)).c_str());
        root.gameOptions.damageMultiplier = 1.0f;
        root.AddRemoteRecords(int32_t(kRaceCars));
        house.BindScripts(host);
    }
    ~ServerRig()
    {
        scriptHost = previousHost_;
        krVariables = savedVariables_;
    }
    ServerRig(const ServerRig&) = delete;
    ServerRig& operator=(const ServerRig&) = delete;

    krPropertyTable savedVariables_ = krVariables;
    krLuaHost* previousHost_ = scriptHost;
    ConsoleCapture console;
    GameFiles files;
    const ListedCarFolders folders{{u"SkarDemo"}, false};
    krLuaHost host{size_t(8) << 20};
    krEngine engine;
    // Nothing listens at the discovery address: the broadcasts go nowhere.
    krGameHouse house;
    krGameRoot& root = house.TakeRoot(std::make_unique<krGameRoot>(
        CreateNetServer(net::SystemSockets(), {net::kLoopbackIp, 0}, {net::kLoopbackIp, 9}, nullptr), nullptr,
        engine));
};

struct LoopbackClient
{
    std::unique_ptr<krNetClientConnection> connection;
    krNewCar* car = nullptr;
    krSmartRaceDriver* driver = nullptr;
    krCarControls sent{};
};

// The client's race driver, held while the server steps.
krSmartRaceDriver* ClientDriver(ServerRig& server, krNewCar& car)
{
    auto made = std::make_unique<krSmartRaceDriver>(server.house.Game());
    made->carId = car.GetEntityId();
    krSmartRaceDriver* driver = krSmartRaceDriver::Activate(std::move(made), 0);
    if (driver) driver->Disable();
    return driver;
}

// The race has begun once the rush start has let its drivers go.
bool RaceStarted(krNetScene& scene)
{
    std::vector<krMessageReceiver*> found;
    scene.FindAllEntitiesOfClass(found, krRemoteDriver::ClassId);
    return std::ranges::any_of(found, [](krMessageReceiver* driver)
                               { return static_cast<krDriver*>(driver)->IsEnabled(); });
}

// The client's step: its driver makes the controls, which go to the server
// when they changed; then it reads what the server sent.
void ClientStep(LoopbackClient& client, krNetConnectionManager& server, bool started)
{
    if (started && client.driver)
    {
        // The driver hands its record to the car it looks at, which here is
        // the server's: what that changes is put back, so that the server's
        // car takes only what comes over the connection and relays nothing
        // else, as with a client on its own machine.
        const krCarInputsFields inputs = krCarInternals::Inputs(*client.car);
        const uint8_t respawnRequest = client.car->Condition().RespawnRequest();
        std::vector<int32_t> fills;
        for (const auto& connection : server.GetConnections())
            fills.push_back(connection->unreliableFill);
        client.driver->Enable();
        krUpdateData update{{kFrame, 1.0f / kFrame, 1}, 0};
        krSendMessage<krUpdate>(*client.driver, update);
        client.driver->Disable();
        krCarInternals::Inputs(*client.car) = inputs;
        krCarInternals::Condition(*client.car).respawnRequest = respawnRequest;
        for (size_t i = 0; i < fills.size(); ++i)
            server.GetConnections()[i]->unreliableFill = fills[i];
        const krCarControls& controls = client.car->NetState().SentControls();
        if (std::memcmp(&controls, &client.sent, sizeof(krCarControls)) != 0)
        {
            client.sent = controls;
            client.connection->Send(client.car->GetEntityId(), krNewCar::krCarInput::ClassId,
                                    EncodeCarControls(controls));
        }
    }
    client.connection->Poll(kFrame, true);
}

// Each client connected, admitted to its record and its datagram path open;
// false when that took more than five seconds.
bool ConnectClients(ServerRig& server, std::vector<LoopbackClient>& clients)
{
    krNetConnectionManager& manager = *server.root.udpServer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (size_t i = 0; i < kRaceCars; ++i)
    {
        clients.push_back({CreateNetClient(net::SystemSockets(), manager.GetListenAddress())});
        // Admitted once its login came; its hello carries the token the stream brought.
        while (manager.GetConnections().size() <= i || !manager.GetConnections()[i]->IsOpen() ||
               clients[i].connection->GetToken() == 0)
        {
            if (std::chrono::steady_clock::now() > deadline) return false;
            clients[i].connection->Poll(kFrame, true);
            server.root.PollNetwork(kFrame, true);
        }
        clients[i].connection->OpenUnreliable(manager.GetConnections()[i]->pair[0]);
    }
    for (bool all = false; !all;)
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        all = true;
        for (size_t i = 0; i < kRaceCars; ++i)
        {
            clients[i].connection->Poll(kFrame, true);
            all = all && manager.GetConnections()[i]->IsAssociated();
        }
        server.root.PollNetwork(kFrame, true);
    }
    // Loaded at once, as a client that reported its progress.
    for (krPlayerSetup& record : server.root.playerSetups)
        record.loadProgress = 1.0f;
    return true;
}

// The served race, its clients driving their cars.
RaceRun ServedRace(size_t& connected)
{
    ServerRig server;
    std::vector<LoopbackClient> clients;
    RaceRun run;
    if (!ConnectClients(server, clients)) return run;
    connected = clients.size();
    SeedRandom(7);
    server.root.StartLevel(krString(kRaceMission), true, true, true);
    krGameLayer* layer = server.root.gameLayer.get();
    if (!layer) return run;
    krNetScene& scene = *server.root.GetScene();
    for (size_t i = 0; i < clients.size(); ++i)
        for (krNewCar* car : CarsOf(scene))
            if (car->Crew().OccupantSteamIds()[0] ==
                uint64_t(uint32_t(server.root.udpServer->GetConnections()[i]->pair[0])))
            {
                clients[i].car = car;
                clients[i].driver = ClientDriver(server, *car);
            }
    for (; run.frames < kFrames && !bench::DemoRaceOver(server.host); ++run.frames)
    {
        const bool started = RaceStarted(scene);
        for (LoopbackClient& client : clients)
            if (client.car) ClientStep(client, *server.root.udpServer, started);
        const auto begin = std::chrono::steady_clock::now();
        layer->Update(kFrame);
        run.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    run.done = bench::DemoRaceOver(server.host);
    if (!run.done) run.why = bench::FirstScriptError(server.console);
    return run;
}

double baselinePerStep = 0.0;

double MsPerStep(const RaceRun& run)
{
    return run.frames > 0 ? 1000.0 * run.wall / double(run.frames) : 0.0;
}

void MultiplayerRaceBaseline(benchmark::State& state)
{
    for (auto _ : state)
    {
        const RaceRun run = SinglePlayerRace();
        baselinePerStep = MsPerStep(run);
        state.SetIterationTime(baselinePerStep / 1000.0);
        state.counters["ms per step"] = baselinePerStep;
        std::printf("single-player demo race, %zu race-AI cars: %d steps, %.3f ms a step%s%s\n", kRaceCars,
                    run.frames, baselinePerStep, run.done ? "" : "; THE RACE DID NOT END", run.why.c_str());
        if (!run.done) return state.SkipWithError(("the single-player race did not end" + run.why).c_str());
    }
}

void MultiplayerRaceOurs(benchmark::State& state)
{
    for (auto _ : state)
    {
        size_t connected = 0;
        const RaceRun run = ServedRace(connected);
        const double perStep = MsPerStep(run);
        state.SetIterationTime(perStep / 1000.0);
        state.counters["ms per step"] = perStep;
        std::printf("served race, %zu remote cars over %zu loopback connections: %d steps, %.3f ms a step; "
                    "baseline %.3f ms; ratio %.2fx (goal at most 1.3x)%s%s\n",
                    kRaceCars, connected, run.frames, perStep, baselinePerStep,
                    baselinePerStep > 0.0 ? perStep / baselinePerStep : 0.0,
                    run.done ? "" : "; THE RACE DID NOT END", run.why.c_str());
        if (connected != kRaceCars) return state.SkipWithError("the clients did not all connect");
        if (!run.done) return state.SkipWithError(("the served race did not end" + run.why).c_str());
    }
}

BENCHMARK(MultiplayerRaceBaseline)
    ->Name("served demo race/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MultiplayerRaceOurs)
    ->Name("served demo race/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
