// One world step's traffic of an eight-player Steam session on the loopback
// hub: the host's state of eight cars to seven clients (unreliable) and each
// client's controls to the host, sent, pumped and handed through the gate to
// entities that decode them, beside the same handlers called directly with
// the same payloads.
#include "benchmarks/support/PairedReporter.h"
#include "tests/engine/net/krNetTestPeers.h"

#include <cstring>

namespace
{
// Both the number of cars each peer's scene holds and the number of ids SteamBenchIds hands to the
// session.
constexpr int kSteamBenchCars = 8;
// Cars take ids 100 to 107 on every peer, and client n sends its controls to car 100 + n.
constexpr int32_t kSteamBenchFirstCar = 100;

// Decodes the state as the car does: nineteen floats, field by field.
class SteamBenchCar : public krMessageReceiver
{
    KR_CLASS(SteamBenchCar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<SteamBenchCar>& messages)
    {
        messages.Handle<NetTestState, &SteamBenchCar::OnState>();
        messages.Handle<NetTestReport, &SteamBenchCar::OnReport>();
    }
    // Copies whole four-byte floats while one still fits: a 76-byte state gives offsets 0 to 72,
    // which is nineteen fields, and a trailing run under four bytes is dropped. Each call bumps
    // states, which the setup check reads.
    void OnState(void* data, int32_t size, int32_t, int32_t)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (int32_t offset = 0; offset + 4 <= size; offset += 4)
        {
            float value = 0.0f;
            std::memcpy(&value, bytes + offset, sizeof(value));
            fields[size_t(offset / 4)] = value;
        }
        ++states;
    }
    // Keeps only the first byte of the payload.
    void OnReport(void* data, int32_t, int32_t, int32_t) { controls = *static_cast<uint8_t*>(data); }

    std::array<float, 19> fields{};
    int64_t states = 0;
    uint8_t controls = 0;
};

// Odd indices get bit 0x80000000 as well as the index in the low word: i = 1 gives
// 0x0110000180000001, and i = 2 gives 0x0110000100000002.
std::vector<uint64_t> SteamBenchIds()
{
    std::vector<uint64_t> ids;
    for (uint64_t i = 1; i <= kSteamBenchCars; ++i)
        ids.push_back(0x0110000100000000ull | (i % 2 ? 0x80000000ull | i : i));
    return ids;
}

void PumpedThroughTheGate(benchmark::State& state)
{
    NetTestSession session(SteamBenchIds());
    for (auto& peer : session.peers)
        for (int car = 0; car < kSteamBenchCars; ++car)
            peer->scene.AddEntityWithId(std::make_unique<SteamBenchCar>(), kSteamBenchFirstCar + car);
    const std::array<uint8_t, 76> carState{1, 2, 3, 4};
    const std::array<uint8_t, 1> controls{5};
    // A step: the host sends all eight states, clients 1 to 7 each send controls to car 100 +
    // client, and one pump then delivers them all.
    const auto step = [&]
    {
        for (int car = 0; car < kSteamBenchCars; ++car)
            session.Host().layer.BroadcastP2PPacketUnreliable(kSteamBenchFirstCar + car,
                                                              NetTestState::ClassId, carState);
        for (size_t client = 1; client < session.peers.size(); ++client)
            session.peers[client]->layer.BroadcastP2PPacket(kSteamBenchFirstCar + int32_t(client),
                                                            NetTestReport::ClassId, controls);
        session.PumpAll();
    };
    // One untimed step proves delivery: if client 0's car 100 counted no state, the run is skipped
    // rather than timing traffic that reaches nothing.
    step();
    const auto* heard =
        static_cast<const SteamBenchCar*>(session.Client(0).scene.GetEntity(kSteamBenchFirstCar));
    if (!heard || heard->states == 0)
        return state.SkipWithError("the host's states did not reach the clients' cars");
    for (auto _ : state)
        step();
}

void HandlersCalledDirectly(benchmark::State& state)
{
    // Sixty-four cars laid out as eight rows of eight, with the row as client and the column as
    // car; states never touch row 0.
    std::vector<std::unique_ptr<SteamBenchCar>> cars;
    for (int i = 0; i < kSteamBenchCars * kSteamBenchCars; ++i)
        cars.push_back(std::make_unique<SteamBenchCar>());
    std::array<uint8_t, 76> carState{1, 2, 3, 4};
    std::array<uint8_t, 1> controls{5};
    for (auto _ : state)
    {
        for (int client = 1; client < kSteamBenchCars; ++client)
            for (int car = 0; car < kSteamBenchCars; ++car)
                cars[size_t(client * kSteamBenchCars + car)]->HandleMessage(NetTestState::ClassId,
                                                                            carState.data(), 76, 0, 0);
        // Controls go to cars[client], in row 0, not to a car in that client's row: client 3 hits
        // cars[3].
        for (int client = 1; client < kSteamBenchCars; ++client)
            cars[size_t(client)]->HandleMessage(NetTestReport::ClassId, controls.data(), 1, 0, 0);
        // cars[9] is client 1's car 1, and keeping its fields live stops the decoding from being
        // optimised away.
        benchmark::DoNotOptimize(cars[9]->fields);
    }
}

// The two names share the prefix before the slash, and only the suffix tells the measured path
// from the baseline.
BENCHMARK(PumpedThroughTheGate)->Name("one step of eight cars/ours");
BENCHMARK(HandlersCalledDirectly)->Name("one step of eight cars/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
