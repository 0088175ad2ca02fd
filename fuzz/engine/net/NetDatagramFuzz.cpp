// Arbitrary datagrams (in the frames of the peer harnesses: to the client or
// the server, from the admitted client's address or a stranger's) at a server's UDP socket, which has
// admitted one client, and at a searching client: only a well-formed hello from the client's address
// with the client's token associates it, and the client hears only whole broadcasts with names of at
// most 63 units. The token is drawn afresh each run: a hello whose token field is zero gets the
// admitted client's, so that the inputs can hold the client's own hellos.
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "fuzz/engine/net/NetServerFuzzRig.h"
#include "fuzz/engine/net/P2PPacketFrames.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/support/doubles/ScriptedSockets.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kDatagramPeerIp = 0x0A000009;

// Keeps the servers a client heard of.
class DatagramFuzzRoot : public krMessageReceiver
{
    KR_CLASS(DatagramFuzzRoot, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DatagramFuzzRoot>& messages)
    {
        messages.Handle<krServerMessage, &DatagramFuzzRoot::OnServer>();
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
    NetServerFuzzRig server;
    net::ScriptedSockets& sockets = server.sockets;
    krNetConnectionManager& manager = server.manager;
    const net::Handle stream = sockets.QueueIncoming(server.listener, {kDatagramPeerIp, 4000});
    const auto login = WriteDirectLogin();
    sockets.QueueRead(stream, {login.begin(), login.end()});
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
        std::optional<krUdpHello> read = ReadUdpHello(datagram);
        if (read && read->token == 0)
        {
            read->token = admitted.token;
            const auto own = WriteUdpHello(read->connectionId, read->token);
            datagram.assign(own.begin(), own.end());
        }
        const bool hello =
            fromPeer && read && read->connectionId == admitted.pair[0] && read->token == admitted.token;
        const bool wasAssociated = admitted.IsAssociated();
        const bool inTime = admitted.sinceAdmission <= krNetConnectionManager::kHelloWindow;
        sockets.QueueDatagram(server.datagram, std::move(datagram), from);
        manager.Poll(0.01f, true);
        FUZZ_CHECK(admitted.IsAssociated() == (wasAssociated || (hello && inTime)));
    }
    // Association only ever from the admitted client's address.
    if (admitted.IsAssociated()) FUZZ_CHECK(admitted.udpPeer == (net::Address{kDatagramPeerIp, 6000}));
    FUZZ_CHECK(client.IsSearching());
    return 0;
}
