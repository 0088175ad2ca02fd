// One world step's traffic of an eight-car direct session on real loopback
// sockets: the server's state of eight cars to each of eight clients
// (unreliable, on the stream before association) and each client's controls to
// the server (reliable), framed, queued, flushed, received and handed through
// the gate to the cars; beside the same bytes written and read with plain
// sends and receives on the same sockets.
#include "benchmarks/support/PairedReporter.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetPacket.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/krSceneTestEntity.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int kDirectBenchCars = 8;
// Cars take ids 100 to 107.
constexpr int32_t kDirectBenchFirstCar = 100;
// Each client gets one framed 76-byte state for each of the eight cars.
constexpr size_t kDirectStateBytes = kDirectBenchCars * (kNetPacketHeaderSize + 76);

// Eight accepted streams on the server's side and their clients' ends.
struct DirectBenchLinks
{
    // Every handle starts invalid, so the destructor closes only what was actually opened.
    DirectBenchLinks()
    {
        net::Sockets& sockets = net::SystemSockets();
        clients.fill(net::kInvalidHandle);
        servers.fill(net::kInvalidHandle);
        // Port 0 lets the system pick a free loopback port, which LocalAddress then reports.
        listener = sockets.Listen({net::kLoopbackIp, 0});
        if (listener == net::kInvalidHandle) return;
        // A connection not accepted within ten seconds will not be.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < kDirectBenchCars; ++i)
        {
            // Accept is polled until it returns a stream or the shared deadline passes.
            clients[size_t(i)] = sockets.Connect(sockets.LocalAddress(listener));
            net::Handle accepted = net::kInvalidHandle;
            while (accepted == net::kInvalidHandle && std::chrono::steady_clock::now() < deadline)
                accepted = sockets.Accept(listener, &peers[size_t(i)]);
            // Any failure leaves linked false. The server ends are not closed by the destructor:
            // ThroughTheManager hands them to AddConnection, and PlainSendsAndReceives closes them
            // itself.
            if (clients[size_t(i)] == net::kInvalidHandle || accepted == net::kInvalidHandle) return;
            servers[size_t(i)] = accepted;
        }
        linked = true;
    }
    ~DirectBenchLinks()
    {
        for (const net::Handle client : clients)
            if (client != net::kInvalidHandle) net::SystemSockets().Close(client);
        if (listener != net::kInvalidHandle) net::SystemSockets().Close(listener);
    }
    // Reads from the socket until that many bytes came.
    static void Drain(net::Handle socket, std::span<uint8_t> into, size_t count)
    {
        for (size_t got = 0; got < count;)
        {
            // Each Receive writes to the start of the span, overwriting earlier bytes since they
            // are thrown away. Any error result is simply retried, so this spins until count bytes
            // arrive. The span must hold at least count bytes.
            const net::IoResult read = net::SystemSockets().Receive(socket, into.subspan(0, count - got));
            if (read.error == net::IoError::None) got += size_t(read.bytes);
        }
    }

    bool linked = false;
    net::Handle listener = net::kInvalidHandle;
    std::array<net::Handle, kDirectBenchCars> clients{};
    std::array<net::Handle, kDirectBenchCars> servers{};
    std::array<net::Address, kDirectBenchCars> peers{};
};

std::vector<uint8_t> DirectBenchInput(int car)
{
    // Each input is one framed byte for its car, i.e. kNetPacketHeaderSize + 1 bytes, which is
    // what the baseline drains per server.
    return FrameNetPacket(kDirectBenchFirstCar + car, NetTestReport::ClassId, std::vector<uint8_t>{5});
}

void ThroughTheManager(benchmark::State& state)
{
    DeclareNetTestRules();
    DirectBenchLinks links;
    if (!links.linked) return state.SkipWithError("the loopback connections were refused");
    krNetScene scene;
    std::vector<NetProbe*> cars;
    for (int car = 0; car < kDirectBenchCars; ++car)
        cars.push_back(krAddToScene(scene, std::make_unique<NetProbe>(), kDirectBenchFirstCar + car));
    krNetConnectionManager manager(net::SystemSockets(), {});
    scene.SetConnectionManager(&manager);
    for (int i = 0; i < kDirectBenchCars; ++i)
        manager.AddConnection(links.servers[size_t(i)], links.peers[size_t(i)], 3 + i);
    // A 76-byte state with its first four bytes set and the rest zero.
    const std::array<uint8_t, 76> carState{1, 2, 3, 4};
    std::vector<uint8_t> scratch(kDirectStateBytes);
    for (auto _ : state)
    {
        for (int i = 0; i < kDirectBenchCars; ++i)
            net::SystemSockets().Send(links.clients[size_t(i)], DirectBenchInput(i));
        // The manager is polled until the eight probes have heard eight reports in all. They are
        // then cleared so the next iteration counts from zero.
        for (size_t heard = 0; heard < size_t(kDirectBenchCars);)
        {
            manager.ReceiveAll();
            heard = 0;
            for (NetProbe* car : cars)
                heard += car->heard.size();
        }
        for (NetProbe* car : cars)
            car->heard.clear();
        for (int car = 0; car < kDirectBenchCars; ++car)
            manager.SendUnreliable(kDirectBenchFirstCar + car, NetTestState::ClassId, carState, 0, 0);
        // After the flush, each client is drained until all eight framed states have arrived.
        manager.FlushAll();
        for (const net::Handle client : links.clients)
            DirectBenchLinks::Drain(client, scratch, kDirectStateBytes);
    }
    // The manager is detached before it is destroyed. It was declared after the scene, so it goes
    // first, and the scene would otherwise keep a pointer to it.
    scene.SetConnectionManager(nullptr);
}

void PlainSendsAndReceives(benchmark::State& state)
{
    DirectBenchLinks links;
    if (!links.linked) return state.SkipWithError("the loopback connections were refused");
    // Built once: eight framed states of 76 bytes each, the same byte count the manager sends each
    // client.
    std::vector<uint8_t> stateBytes;
    for (int car = 0; car < kDirectBenchCars; ++car)
    {
        const std::vector<uint8_t> packet =
            FrameNetPacket(kDirectBenchFirstCar + car, NetTestState::ClassId, std::vector<uint8_t>(76, 1));
        stateBytes.insert(stateBytes.end(), packet.begin(), packet.end());
    }
    std::vector<uint8_t> scratch(kDirectStateBytes);
    for (auto _ : state)
    {
        for (int i = 0; i < kDirectBenchCars; ++i)
            net::SystemSockets().Send(links.clients[size_t(i)], DirectBenchInput(i));
        for (const net::Handle server : links.servers)
            DirectBenchLinks::Drain(server, scratch, size_t(kNetPacketHeaderSize + 1));
        for (const net::Handle server : links.servers)
            net::SystemSockets().Send(server, stateBytes);
        for (const net::Handle client : links.clients)
            DirectBenchLinks::Drain(client, scratch, kDirectStateBytes);
        benchmark::DoNotOptimize(scratch.data());
    }
    // The server ends are closed here because the links' destructor closes only the clients and
    // the listener.
    for (const net::Handle server : links.servers)
        net::SystemSockets().Close(server);
}

BENCHMARK(ThroughTheManager)->Name("one direct step of eight cars/ours");
BENCHMARK(PlainSendsAndReceives)->Name("one direct step of eight cars/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
