// An arbitrary byte stream, cut into arbitrary reads, from one client of a
// server on scripted sockets: framing must never read past its buffer or hand
// on a negative size, and the receivers hear only what the gate lets through.
#include "engine/net/krNetConnectionManager.h"
#include "fuzz/support/FuzzCheck.h"
#include "platform/net/ScriptedSockets.h"
#include "tests/engine/net/krNetTestPeers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DeclareNetTestRules();
    net::ScriptedSockets sockets;
    NetProbe root;
    krNetScene scene;
    scene.SetSceneReceiver(&root);
    auto* entity = new NetProbe;
    scene.AddEntityWithId(entity, 7);
    krNetConnectionManager manager(sockets, {});
    scene.SetConnectionManager(&manager);
    const net::Handle stream =
        manager.AddConnection(sockets.AddSocket(), {net::kLoopbackIp, 4000}, 3).tcpSocket;
    size_t position = 0;
    // Until the client is removed, after a protocol error, its close or its silence.
    while (position < size && !manager.GetConnections().empty())
    {
        const size_t length = data[position++];
        const size_t taken = std::min(length, size - position);
        if (taken == 0)
            sockets.QueueClose(stream);
        else
            sockets.QueueRead(stream, {data + position, data + position + taken});
        position += taken;
        manager.Poll(1.0f, true);
        const int32_t fill = manager.FindConnection(3, 0).receiveFill;
        FUZZ_CHECK(fill >= 0 && fill < krNetConnection::kReceiveCapacity);
    }
    for (const NetProbe* probe : {&root, entity})
        for (const NetProbe::Heard& heard : probe->heard)
        {
            FUZZ_CHECK(heard.messageId == NetTestReport::ClassId && heard.size == 1);
            FUZZ_CHECK(heard.connection1 == 3 && heard.connection2 == 0);
        }
    return 0;
}
