// Arbitrary datagrams (in the frames of the peer harnesses: to the client or
// the server, from the admitted client's address or a stranger's) at a server's UDP socket, which has
// admitted one client, and at a searching client: only a well-formed hello from the client's address
// associates it, and the client hears only whole broadcasts with names of at most 63 units.
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "fuzz/engine/net/P2PPacketFrames.h"
#include "fuzz/support/FuzzCheck.h"
#include "platform/net/ScriptedSockets.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kDatagramPeerIp = 0x0A000009;

// Admits every connection on the server; keeps the servers a client heard of.
class DatagramFuzzRoot : public krMessageReceiver
{
    KR_CLASS(DatagramFuzzRoot, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DatagramFuzzRoot>& messages)
    {
        messages.Handle<krFilterConnection, &DatagramFuzzRoot::OnFilter>();
        messages.Handle<krServerMessage, &DatagramFuzzRoot::OnServer>();
    }
    void OnFilter(void* data, int32_t, int32_t, int32_t)
    {
        static_cast<krConnectionFilter*>(data)->allow = true;
    }
    void OnServer(void* data, int32_t size, int32_t, int32_t)
    {
        FUZZ_CHECK(size == int32_t(sizeof(krServerInfo)));
        FUZZ_CHECK(static_cast<krServerInfo*>(data)->name.Length() <= kDiscoveryNameUnits);
        ++servers;
    }
    int32_t servers = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    net::ScriptedSockets sockets;
    DatagramFuzzRoot serverRoot;
    krNetScene serverScene;
    serverScene.SetSceneReceiver(&serverRoot);
    krNetServerSetup setup;
    setup.listener = sockets.AddSocket();
    setup.datagram = sockets.AddSocket();
    krNetConnectionManager manager(sockets, setup);
    serverScene.SetConnectionManager(&manager);
    sockets.QueueIncoming(setup.listener, {kDatagramPeerIp, 4000});
    manager.Poll(0.0f, false);
    FUZZ_CHECK(manager.GetConnections().size() == 1);
    const krNetConnection& admitted = *manager.GetConnections().front();

    DatagramFuzzRoot clientRoot;
    krNetClientScene clientScene;
    clientScene.SetSceneReceiver(&clientRoot);
    krNetClientConnection client(sockets, {net::kInvalidHandle, sockets.AddSocket(), {}});
    clientScene.SetConnection(&client);

    size_t position = 0;
    while (const std::optional<p2pfuzz::Frame> frame = p2pfuzz::NextFrame({data, size}, position))
    {
        const uint8_t route = frame->route;
        std::vector<uint8_t> datagram(frame->bytes.begin(), frame->bytes.end());
        const bool fromPeer = !(route & p2pfuzz::kFromStranger);
        const net::Address from{fromPeer ? kDatagramPeerIp : kDatagramPeerIp + 1, 6000};
        if (route & p2pfuzz::kToClient)
        {
            sockets.QueueDatagram(client.GetDatagramSocket(), std::move(datagram), from);
            client.Poll(0.25f, true);
            continue;
        }
        const bool hello = fromPeer && ReadUdpHello(datagram) == admitted.pair[0];
        const bool wasAssociated = admitted.IsAssociated();
        const bool inTime = admitted.sinceAdmission <= krNetConnectionManager::kHelloWindow;
        sockets.QueueDatagram(setup.datagram, std::move(datagram), from);
        manager.Poll(0.01f, true);
        FUZZ_CHECK(admitted.IsAssociated() == (wasAssociated || (hello && inTime)));
    }
    // Association only ever from the admitted client's address.
    if (admitted.IsAssociated()) FUZZ_CHECK(admitted.udpPeer == (net::Address{kDatagramPeerIp, 6000}));
    FUZZ_CHECK(client.IsSearching());
    return 0;
}
