// One race step's packets among three LAN instances: eight cars, each owned by
// one instance, whose 96-byte state goes to the two other instances. Ours:
// through the lobby service (in this process, on 127.0.0.1), read at each
// instance's packet pass. Baseline: the same frames sent straight between the
// instances over loopback TCP and cut apart on arrival. Both time a whole
// step, from the first send to the last packet read.
#include "benchmarks/support/PairedReporter.h"
#include "platform/lobby/LanLobbyPlatform.h"
#include "platform/lobby/LobbyServerAddress.h"
#include "platform/lobbyservice/LobbyServer.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace
{

// Each car's state goes to the two instances that do not own it: 8 * 2 = 16 packets a step.
constexpr int kInstances = 3;
constexpr int kLobbyRelayCars = 8;
constexpr size_t kStateBytes = 96;

// Round robin: cars 0, 3, 6 belong to instance 0, cars 1, 4, 7 to 1, and cars 2, 5 to 2.
int OwnerOf(int car)
{
    return car % kInstances;
}

void RelayStep(benchmark::State& state)
{
    // The server has no thread of its own here and only moves when Pump is called; its log lines
    // are dropped.
    lobby::LobbyServer server(net::SystemSockets(), [](std::string_view) {});
    // Port 0 lets the system choose; ListenAddress then reports the port actually bound.
    server.Listen({net::kLoopbackIp, 0});
    const std::string address = lobby::FormatLobbyServerAddress(server.ListenAddress());
    std::vector<std::unique_ptr<lobby::LanLobbyPlatform>> instances;
    for (int i = 0; i < kInstances; ++i)
    {
        instances.push_back(std::make_unique<lobby::LanLobbyPlatform>(address));
        // Each instance's start step pumps the server; outside these steps the server moves only
        // in this function's own Pump calls.
        instances.back()->SetStartStep([&] { server.Pump(); });
        if (!instances.back()->Start()) return state.SkipWithError("no service");
    }
    // 0 means no lobby yet; the kLobbyCreated callback sets it when instance 0's RunCallbacks
    // delivers the event.
    uint64_t lobbyId = 0;
    instances[0]->RegisterCallback(lobby::kLobbyCreated,
                                   [&](const lobby::Event& event) { lobbyId = event.lobby; });
    instances[0]->CreateLobby(2, kInstances);
    // A lobby not made within ten seconds will not be.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lobbyId == 0)
    {
        if (std::chrono::steady_clock::now() > deadline) return state.SkipWithError("the lobby was not made");
        server.Pump();
        instances[0]->RunCallbacks();
    }
    for (int i = 1; i < kInstances; ++i)
        instances[size_t(i)]->JoinLobby(lobbyId);
    // A fixed 100 rounds of pumping and callbacks give the joins time to go through; the member
    // count below decides whether they did.
    for (int round = 0; round < 100; ++round)
    {
        server.Pump();
        for (auto& instance : instances)
            instance->RunCallbacks();
    }
    if (instances[0]->GetNumLobbyMembers(lobbyId) != kInstances)
        return state.SkipWithError("not every instance joined the lobby");
    std::vector<uint8_t> carState(kStateBytes, 0x5A);
    std::array<uint8_t, lobby::wire::kMaxPacketBytes> buffer;
    lobby::ReceivedPacket packet;
    for (auto _ : state)
    {
        // Each owner sends its car's 96 bytes to the two other instances, unreliable and without
        // delay.
        for (int car = 0; car < kLobbyRelayCars; ++car)
            for (int to = 0; to < kInstances; ++to)
                if (to != OwnerOf(car))
                    instances[size_t(OwnerOf(car))]->SendP2PPacket(
                        instances[size_t(to)]->GetSteamID(), carState, lobby::SendType::UnreliableNoDelay);
        // Pumps the server and drains every instance until all 16 packets of this step are read,
        // so the timed step covers delivery and not just sending.
        for (int read = 0; read < kLobbyRelayCars * (kInstances - 1);)
        {
            server.Pump();
            for (auto& instance : instances)
                while (instance->ReadP2PPacket(buffer, packet))
                    ++read;
        }
    }
    // Packets per step, reported beside the time.
    state.counters["packets"] = kLobbyRelayCars * (kInstances - 1);
}

// The baseline's instances: one loopback TCP connection between each pair.
struct DirectMesh
{
    // Connects each of the three pairs (0-1, 0-2, 1-2) through a listener of its own; linked turns
    // true only when every pair has both ends.
    DirectMesh()
    {
        net::Sockets& sockets = net::SystemSockets();
        for (int a = 0; a < kInstances; ++a)
            for (int b = a + 1; b < kInstances; ++b)
            {
                const net::Handle listener = sockets.Listen({net::kLoopbackIp, 0});
                if (listener == net::kInvalidHandle) return;
                // links[a][b] is a's end of the pair's connection and links[b][a] is b's, so a
                // sender writes on links[from][to] and the receiver reads links[to][from].
                links[a][b] = sockets.Connect(sockets.LocalAddress(listener));
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                // Accept is retried until it gives a handle or ten seconds pass; a handle still
                // invalid then ends the constructor with linked false.
                while ((links[b][a] = sockets.Accept(listener, nullptr)) == net::kInvalidHandle &&
                       std::chrono::steady_clock::now() < deadline)
                {
                }
                // The listener serves only this one pair and is closed whether or not the accept
                // succeeded.
                sockets.Close(listener);
                if (links[a][b] == net::kInvalidHandle || links[b][a] == net::kInvalidHandle) return;
            }
        linked = true;
    }
    // Closes whatever ends were opened, including after a constructor that returned early.
    ~DirectMesh()
    {
        for (auto& row : links)
            for (const net::Handle link : row)
                if (link != net::kInvalidHandle) net::SystemSockets().Close(link);
    }
    bool linked = false;
    // Every handle starts invalid, so the checks and the destructor can tell unopened ends; the
    // diagonal always stays invalid.
    std::array<std::array<net::Handle, kInstances>, kInstances> links = []
    {
        std::array<std::array<net::Handle, kInstances>, kInstances> none;
        for (auto& row : none)
            row.fill(net::kInvalidHandle);
        return none;
    }();
    // One splitter per receiving end, at index at * 3 + from, because a TCP receive can hold part
    // of a frame or several frames; the three diagonal entries go unused.
    std::array<lobby::wire::FrameSplitter, kInstances * kInstances> frames;
};

void DirectStep(benchmark::State& state)
{
    DirectMesh mesh;
    if (!mesh.linked) return state.SkipWithError("the loopback connections were refused");
    net::Sockets& sockets = net::SystemSockets();
    const std::vector<uint8_t> carState(kStateBytes, 0x5A);
    std::vector<uint8_t> frame;
    std::array<uint8_t, 64 * 1024> buffer;
    for (auto _ : state)
    {
        for (int car = 0; car < kLobbyRelayCars; ++car)
            for (int to = 0; to < kInstances; ++to)
                if (to != OwnerOf(car))
                {
                    // The frame buffer is emptied and reused for each packet.
                    frame.clear();
                    // A Packet message carrying the owner's index as a 64-bit value, then the 96
                    // state bytes.
                    lobby::wire::FrameWriter(frame, lobby::wire::MessageType::Packet)
                        .U64(uint64_t(OwnerOf(car)))
                        .Bytes(carState)
                        .Finish();
                    sockets.Send(mesh.links[size_t(OwnerOf(car))][size_t(to)], frame);
                }
        // Polls all six directed links round and round until 16 whole frames have been cut out.
        for (int read = 0; read < kLobbyRelayCars * (kInstances - 1);)
            for (int at = 0; at < kInstances; ++at)
                for (int from = 0; from < kInstances; ++from)
                {
                    if (from == at) continue;
                    const net::IoResult got = sockets.Receive(mesh.links[size_t(at)][size_t(from)], buffer);
                    // Zero or negative means nothing arrived on this link this time, or the
                    // receive failed; the link is skipped.
                    if (got.bytes <= 0) continue;
                    lobby::wire::FrameSplitter& splitter = mesh.frames[size_t(at * kInstances + from)];
                    // Bytes are appended before splitting, so a frame split over two receives
                    // completes on the second.
                    splitter.Append(std::span(buffer).first(size_t(got.bytes)));
                    uint16_t type = 0;
                    std::span<const uint8_t> body;
                    while (splitter.Next(type, body) == lobby::wire::FrameSplitter::Result::Frame)
                    {
                        benchmark::DoNotOptimize(body.data());
                        ++read;
                    }
                }
    }
    state.counters["packets"] = kLobbyRelayCars * (kInstances - 1);
}

} // namespace

// Names ending in /ours and /baseline with the same prefix are printed as one pair by
// PairedReporter.
BENCHMARK(RelayStep)->Name("race step, 8 cars, 3 instances/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectStep)->Name("race step, 8 cars, 3 instances/baseline")->Unit(benchmark::kMicrosecond);

RUVEX_BENCHMARK_MAIN();
