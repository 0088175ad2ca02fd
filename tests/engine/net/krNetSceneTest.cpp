// The networked scenes: ids from 3, binding both ways, delivery by target on
// both scenes, sends that need a bound connection.
#include "engine/net/krNetScene.h"
#include "engine/net/krNetClientConnection.h"
#include "tests/engine/net/krNetTestPeers.h"
#include "tests/support/krTestNetServer.h"

#include <gtest/gtest.h>

TEST(krNetScene, IdsStartAtThreeAndTheCounterCanStartOver)
{
    // The server scene and the client scene count entity ids separately, and each starts at 3.
    krNetScene scene;
    EXPECT_EQ(scene.AddEntity(std::make_unique<NetProbe>()), 3);
    EXPECT_EQ(scene.AddEntity(std::make_unique<NetProbe>()), 4);
    // Resetting the counter to kFirstEntityId skips the ids still taken, 3 and 4, and hands out
    // the next free one.
    scene.SetNextEntityId(krNetScene::kFirstEntityId);
    EXPECT_EQ(scene.AddEntity(std::make_unique<NetProbe>()), 5) << "taken ids are skipped";
    krNetClientScene client;
    EXPECT_EQ(client.AddEntity(std::make_unique<NetProbe>()), 3);
}

TEST(krNetScene, DeliveryGoesToTheOwnReceiverOrTheEntityOfTheTarget)
{
    NetProbe root;
    krNetScene server;
    server.SetSceneReceiver(&root);
    auto owned = std::make_unique<NetProbe>();
    NetProbe* entity = owned.get();
    server.AddEntityWithId(std::move(owned), 5);
    uint8_t byte = 7;
    // Target 0 reaches the server scene's own receiver. The return value is 1 when a receiver took
    // the message and 0 when none was found. The last two arguments arrive at the handler
    // unchanged, as the heard records show.
    EXPECT_EQ(server.DeliverMessage(0, NetTestReport::ClassId, &byte, 1, 3, 0), 1);
    EXPECT_EQ(server.DeliverMessage(5, NetTestReport::ClassId, &byte, 1, 4, 0), 1);
    EXPECT_EQ(server.DeliverMessage(1, NetTestReport::ClassId, &byte, 1, 3, 0), 0) << "entity 1 never exists";
    EXPECT_EQ(server.DeliverMessage(6, NetTestReport::ClassId, &byte, 1, 3, 0), 0);
    EXPECT_EQ(root.heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 3, 0, 7}}));
    EXPECT_EQ(entity->heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 4, 0, 7}}));

    NetProbe clientRoot;
    krNetClientScene client;
    client.SetSceneReceiver(&clientRoot);
    // On the client scene, target 1 reaches the scene's receiver and target 0 reaches nothing, the
    // reverse of the server scene's own target.
    EXPECT_EQ(client.DeliverMessage(1, NetTestReport::ClassId, &byte, 1), 1);
    EXPECT_EQ(client.DeliverMessage(0, NetTestReport::ClassId, &byte, 1), 0);
    EXPECT_EQ(clientRoot.heard, (std::vector<NetProbe::Heard>{{NetTestReport::ClassId, 1, 0, 0, 7}}));
    // A destroyed entity leaves the scene; later deliveries find nothing.
    delete entity;
    // Deleting the entity is enough to take id 5 out of the server scene, with no call on the
    // scene itself.
    EXPECT_EQ(server.DeliverMessage(5, NetTestReport::ClassId, &byte, 1, 4, 0), 0);
}

TEST(krNetScene, SendsGoThroughTheBoundConnectionAndNowhereUnbound)
{
    TestClientSendLines calls;
    const std::vector<uint8_t> byte{1};
    krNetScene server;
    krNetClientScene client;
    // No manager or connection is bound yet, so none of these sends reaches anywhere and no client
    // send line is recorded.
    server.BroadcastReliable(1, NetTestReport::ClassId, byte);
    server.SendUnreliable(3, 0, 1, NetTestReport::ClassId, byte);
    client.Send(0, NetTestReport::ClassId, byte);
    EXPECT_TRUE(calls.Lines().empty());

    const std::unique_ptr<krNetConnectionManager> manager = MakeTestNetServer();
    AddTestNetClient(*manager, 3);
    AddTestNetClient(*manager, 4);
    const std::unique_ptr<krNetClientConnection> connection = MakeTestNetClient();
    server.SetConnectionManager(manager.get());
    client.SetConnection(connection.get());
    // Binding works both ways: the manager reports the server scene and the client connection
    // points back at the client scene.
    EXPECT_EQ(manager->GetScene(), &server);
    EXPECT_EQ(connection->scene, &client);
    server.BroadcastReliable(1, NetTestReport::ClassId, byte);
    server.SendReliable(3, 0, 2, NetTestReport::ClassId, byte);
    server.SendUnreliable(3, 0, 1, NetTestReport::ClassId, byte);
    client.Send(0, NetTestReport::ClassId, byte);
    const krTestPacket broadcast{1, NetTestReport::ClassId, byte};
    // The broadcast reaches both connections, while the reliable send to 3 reaches only 3. The
    // unreliable send to 3 with target 1 compares equal to the broadcast's packet value.
    EXPECT_EQ(TestReliablePackets(*manager, 3),
              (std::vector<krTestPacket>{broadcast, {2, NetTestReport::ClassId, byte}}));
    EXPECT_EQ(TestReliablePackets(*manager, 4), std::vector<krTestPacket>{broadcast});
    EXPECT_EQ(TestUnreliablePackets(*manager, 3), std::vector<krTestPacket>{broadcast});
    // The client's send is recorded as one line: its target, message class id and byte count.
    EXPECT_EQ(calls.Lines(),
              std::vector<std::string>{"Send 0 " + std::to_string(NetTestReport::ClassId) + " 1"});
}
