// An arbitrary byte stream, cut into arbitrary reads, from one client of a
// server on scripted sockets, and the same stream from a server to a client:
// framing must never read past its buffer or hand on a negative size, and the
// receivers hear only what the gate lets through. The stream also comes to
// the server before it was admitted: only a stream that opens with the
// session's login ever becomes a connection.
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "fuzz/engine/net/NetServerFuzzRig.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/doubles/ScriptedSockets.h"
#include "tests/support/krSceneTestEntity.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace
{
// Queues the input's next read on the stream, a close for a length of 0.
void QueueNextStreamRead(net::ScriptedSockets& sockets, net::Handle stream, const uint8_t* data, size_t size,
                         size_t& position)
{
    const size_t length = data[position++];
    const size_t taken = std::min(length, size - position);
    if (taken == 0)
        sockets.QueueClose(stream);
    else
        sockets.QueueRead(stream, {data + position, data + position + taken});
    position += taken;
}

// Every message the probes heard: of a kind and size the gate lets through, from the pair.
void CheckStreamHeard(std::initializer_list<const NetProbe*> probes, int32_t connection1, bool fromServer)
{
    for (const NetProbe* probe : probes)
        for (const NetProbe::Heard& heard : probe->heard)
        {
            FUZZ_CHECK((heard.messageId == NetTestReport::ClassId && heard.size == 1) ||
                       (fromServer && heard.messageId == NetTestState::ClassId && heard.size == 76));
            FUZZ_CHECK(heard.connection1 == connection1 && heard.connection2 == 0);
        }
}

// The reads into a client until its session ends: what reaches it is a
// server's message with the size its row allows, local to the client.
void FuzzClientStream(const uint8_t* data, size_t size)
{
    DeclareNetTestRules();
    net::ScriptedSockets sockets;
    NetProbe root;
    krNetClientScene scene;
    scene.SetSceneReceiver(&root);
    auto* entity = krAddToScene(scene, std::make_unique<NetProbe>(), 7);
    const net::Handle stream = sockets.AddSocket();
    krNetClientConnection client(sockets, {stream, net::kInvalidHandle, {net::kLoopbackIp, 4000}});
    scene.SetConnection(&client);
    size_t position = 0;
    while (position < size && client.IsOpen())
    {
        QueueNextStreamRead(sockets, stream, data, size, position);
        client.Poll(0.5f, true);
    }
    CheckStreamHeard({&root, entity}, 0, true);
}
// The reads into a stream the server accepted, until it is admitted or
// closed: admitted only when its first bytes are the login.
void FuzzWaitingStream(const uint8_t* data, size_t size)
{
    NetServerFuzzRig server;
    krNetConnectionManager& manager = server.manager;
    const net::Handle stream = server.sockets.QueueIncoming(server.listener, {net::kLoopbackIp, 4000});
    std::vector<uint8_t> read;
    size_t position = 0;
    manager.Poll(0.0f, false);
    while (position < size && manager.WaitingLoginCount() == 1)
    {
        const size_t before = position;
        QueueNextStreamRead(server.sockets, stream, data, size, position);
        read.insert(read.end(), data + before + 1, data + position);
        manager.Poll(0.5f, false);
    }
    const auto login = WriteDirectLogin();
    const bool loggedIn = read.size() >= login.size() && std::equal(login.begin(), login.end(), read.begin());
    FUZZ_CHECK(manager.GetConnections().size() <= 1);
    if (!manager.GetConnections().empty()) FUZZ_CHECK(loggedIn);
    FUZZ_CHECK(manager.GetConnections().empty() || manager.GetConnections()[0]->token != 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzClientStream(data, size);
    FuzzWaitingStream(data, size);
    DeclareNetTestRules();
    net::ScriptedSockets sockets;
    NetProbe root;
    krNetScene scene;
    scene.SetSceneReceiver(&root);
    auto* entity = krAddToScene(scene, std::make_unique<NetProbe>(), 7);
    krNetConnectionManager manager(sockets, {});
    scene.SetConnectionManager(&manager);
    const net::Handle stream =
        manager.AddConnection(sockets.AddSocket(), {net::kLoopbackIp, 4000}, 3).tcpSocket;
    size_t position = 0;
    // Until the client is removed, after a protocol error, its close or its silence.
    while (position < size && !manager.GetConnections().empty())
    {
        QueueNextStreamRead(sockets, stream, data, size, position);
        manager.Poll(1.0f, true);
        const int32_t fill = manager.FindConnection(3, 0).receiveFill;
        FUZZ_CHECK(fill >= 0 && fill < krNetConnection::kReceiveCapacity);
    }
    CheckStreamHeard({&root, entity}, 3, false);
    return 0;
}
