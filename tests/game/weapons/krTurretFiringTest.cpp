// The turret's shots: which turret of a group fires, who may ask, what the
// authority replicates and how a client makes each shot once, and what a
// connection can do to turrets and weapons.
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/wire/krTurretFireWire.h"
#include "tests/game/weapons/krTurretTestRig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Fixture on the shared turret test base. MakePeers must run before the host's or client's turrets
// are used. clientScene, allocated with new, is released by its Destroy in the destructor.
class TurretFiring : public TurretTest
{
protected:
    // A host and a client, each with the same model of two turrets.
    void MakePeers()
    {
        // The host owns the game and is the server sending through connections; AddTestNetClient
        // adds connection 5, whose reliable packets the tests read.
        host.owns = host.server = true;
        host.scene = &hostNet;
        host.manager = connections.get();
        hostNet.SetConnectionManager(connections.get());
        AddTestNetClient(*connections, 5);
        client.client = true;
        // Each peer's turrets are made for its game.
        {
            // While acting lives, the vehicle belongs to host, so the turrets built in this scope
            // are made for the host's game; the client's model is built the same way for client,
            // in clientScene.
            const TurretTestActing acting(vehicle, host);
            hostModel = AddModel(twoGuns);
        }
        {
            const TurretTestActing acting(vehicle, client);
            clientModel = AddModel(twoGuns, {}, clientScene);
        }
        // Weapon mask 1 on every turret of both models lets Fire with mask 1 reach either gun.
        for (krAdvancedMesh* model : {hostModel, clientModel})
            for (krTurret* turret : TurretsOf(*model))
                turret->weaponMask = 1;
        // Both peers must give the first turret the same entity id, because the host's packet
        // targets its turret by id and is delivered into the client's scene under that id.
        ASSERT_EQ(TurretsOf(*hostModel)[0]->GetEntityId(), TurretsOf(*clientModel)[0]->GetEntityId());
    }
    ~TurretFiring() override { clientScene->Destroy(); }

    // Sends one fire request and returns its fired byte. preset shows whether anything wrote it,
    // since a preset 7 coming back means no turret answered. A nonzero connection1 makes the
    // request come from that connection.
    static uint8_t Fire(krTurret& turret, int32_t mask, int32_t connection1 = 0, uint8_t preset = 0)
    {
        krTurretFireData request;
        request.mask = mask;
        request.fired = preset;
        krSendMessage<krTurretFire>(turret, request, connection1);
        return request.fired;
    }

    const std::vector<TurretTestNode> twoGuns = {{"Left", {-1.0f, 1.0f, 0.0f, 0.0f}},
                                                 {"Right", {1.0f, 1.0f, 0.0f, 0.0f}}};
    TurretTestGame host, client;
    krNetScene hostNet;
    const std::unique_ptr<krNetConnectionManager> connections = MakeTestNetServer();
    AttachTestScene* clientScene = new AttachTestScene;
    krAdvancedMesh* hostModel = nullptr;
    krAdvancedMesh* clientModel = nullptr;
};

TEST_F(TurretFiring, TheLongestIdleTurretOfTheGroupAnswersAndTiesKeepListOrder)
{
    // Weapon masks 1, 3, 2 and 0, and one without a weapon that waited longest.
    krAdvancedMesh* model = AddModel({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}});
    const std::vector<krTurret*> turrets = TurretsOf(*model);
    // D (index 3) has weapon mask 0, and E (index 4) has its weapon removed below despite the
    // longest idle time, 100.
    const int32_t masks[] = {1, 3, 2, 0, 1};
    const float idle[] = {2.0f, 2.0f, 5.0f, 9.0f, 100.0f};
    for (size_t i = 0; i < turrets.size(); ++i)
        turrets[i]->weaponMask = masks[i], turrets[i]->idleTime = idle[i];
    turrets[4]->SetWeapon(nullptr);
    const auto find = [&](int32_t mask)
    {
        krTurretFindData record{mask, 0, -1.0f};
        for (krTurret* turret : turrets)
            krSendMessage<krTurretFind>(*turret, record);
        return record;
    };
    struct Row
    {
        int32_t mask;
        size_t chosen; // 5: none
    } const rows[] = {{1, 0}, {2, 2}, {0, 3}, {-1, 2}, {4, 5}, {8, 5}};
    for (const Row& row : rows)
    {
        const krTurretFindData record = find(row.mask);
        if (row.chosen == 5)
        {
            EXPECT_EQ(record.entityId, 0) << row.mask;
            EXPECT_EQ(record.idleTime, -1.0f) << row.mask;
            continue;
        }
        EXPECT_EQ(record.entityId, turrets[row.chosen]->GetEntityId()) << row.mask;
        EXPECT_EQ(record.idleTime, idle[row.chosen]) << row.mask;
    }
    // A shot resets the idle time, so the group takes turns.
    EXPECT_EQ(Fire(*turrets[0], 1), 1);
    EXPECT_EQ(find(1).entityId, turrets[1]->GetEntityId());
    EXPECT_EQ(turrets[0]->idleTime, 0.0f);
    // A mask that misses reaches nothing; a weapon mask of 0 only mask 0.
    EXPECT_EQ(Fire(*turrets[2], 1, 0, 7), 7);
    EXPECT_EQ(Fire(*turrets[3], -1, 0, 7), 7);
    EXPECT_TRUE(WeaponOf(*turrets[3]).orders.empty());
    EXPECT_EQ(Fire(*turrets[3], 0), 1);
    EXPECT_EQ(Fire(*turrets[4], 1), 0) << "without a weapon nothing fires";
}

TEST_F(TurretFiring, AHostShotMakesOneWeaponOrderOnEachPeerAndAClientRequestNone)
{
    MakePeers();
    krTurret& hostGun = *TurretsOf(*hostModel)[1];
    krTurret& clientGun = *TurretsOf(*clientModel)[1];
    // The model sits at z 50 with a velocity of 20 along z, so the right gun at x 1 gives the
    // order a muzzle x of 1 and a z of 50.
    krMatrix34 at = krMatrix34::Identity;
    at.m[2][3] = 50.0f;
    hostModel->SetOrientation(&at, 1, {0.0f, 0.0f, 20.0f, 0.0f}, {});
    clientModel->SetOrientation(&at, 1, {0.0f, 0.0f, 20.0f, 0.0f}, {});
    hostGun.aimDirection = clientGun.aimDirection = {0.0f, 0.0f, -1.0f, 0.0f};

    EXPECT_EQ(Fire(hostGun, 1), 1);
    ASSERT_EQ(WeaponOf(hostGun).orders.size(), 1u);
    const krTurretFireData& order = WeaponOf(hostGun).orders[0];
    // pairs records connection1 | connection2, which is 0 for a shot made locally on the host.
    EXPECT_EQ(WeaponOf(hostGun).pairs[0], 0);
    EXPECT_EQ(order.muzzlePosition[0], 1.0f);
    EXPECT_EQ(order.muzzlePosition[2], 50.0f);
    EXPECT_EQ(order.velocity[2], 20.0f);
    EXPECT_EQ(order.aimDirection[2], -1.0f);
    const std::vector<krTestPacket> sent = TestReliablePackets(*connections, 5);
    ASSERT_EQ(sent.size(), 1u);
    const krTestPacket& send = sent[0];
    EXPECT_EQ(send.target, hostGun.GetEntityId());
    EXPECT_EQ(send.messageId, krTurretFire::ClassId);
    // The record, field by field, sent before the weapon decided.
    std::vector<uint8_t> expected(72, 0);
    expected[0] = 1;
    std::memcpy(&expected[4], order.muzzlePosition, 64);
    EXPECT_EQ(send.payload, expected);

    EXPECT_EQ(Fire(clientGun, 1), 0) << "a client's own request makes no shot";
    EXPECT_TRUE(WeaponOf(clientGun).orders.empty());
    // The host's packet, delivered host-to-client into clientScene under the same target and
    // message, gives the client's right gun exactly one order, equal to the host's over its first
    // 68 bytes.
    EXPECT_NE(DeliverFromPeer(*clientScene, send.target, send.messageId, send.payload, krDeliveryHostToClient,
                              0, 0),
              0);
    ASSERT_EQ(WeaponOf(clientGun).orders.size(), 1u);
    EXPECT_EQ(std::memcmp(&WeaponOf(clientGun).orders[0], &order, 68), 0)
        << "the same shot from the same pose";
    EXPECT_TRUE(WeaponOf(*TurretsOf(*clientModel)[0]).orders.empty());

    // The authority refuses what a connection asks; a single player sends nothing.
    EXPECT_EQ(Fire(hostGun, 1, 5), 0);
    host.server = false;
    EXPECT_EQ(Fire(hostGun, 1), 1);
    host.server = true;
    host.steam = true;
    EXPECT_EQ(Fire(hostGun, 1), 1) << "no Steam branch";
    EXPECT_EQ(WeaponOf(hostGun).orders.size(), 3u);
    EXPECT_EQ(TestReliablePackets(*connections, 5).size(), 1u);
}

TEST_F(TurretFiring, NothingAConnectionSendsReachesAWeaponOrOverReadsARecord)
{
    MakePeers();
    krTurret& gun = *TurretsOf(*clientModel)[0];
    // weaponId lets one row target the weapon directly. record is the wire form of an empty fire
    // request, the base for the length, target and direction rows.
    const int32_t weaponId = gun.GetWeaponId();
    const auto wire = WriteTurretFireWire(krTurretFireData{});
    const std::vector<uint8_t> record(wire.begin(), wire.end());
    struct Row
    {
        const char* what;
        int32_t target;
        int32_t messageId;
        std::vector<uint8_t> payload;
        krDeliveryDirection direction;
        bool delivered;
    };
    // Only the last row, of the right length and direction to the turret itself, must be
    // delivered. A record one byte short or long, a wrong target, the client-to-host direction, or
    // any other message kind is refused.
    const Row rows[] = {
        {"a fire record a byte short", gun.GetEntityId(), krTurretFire::ClassId,
         std::vector<uint8_t>(record.begin(), record.end() - 1), krDeliveryHostToClient, false},
        {"a fire record a byte long", gun.GetEntityId(), krTurretFire::ClassId,
         [&]
         {
             auto longer = record;
             longer.push_back(0);
             return longer;
         }(),
         krDeliveryHostToClient, false},
        {"a fire record to a weapon", weaponId, krTurretFire::ClassId, record, krDeliveryHostToClient, false},
        {"a fire record to the model", clientModel->GetEntityId(), krTurretFire::ClassId, record,
         krDeliveryHostToClient, false},
        {"a fire record from a client", gun.GetEntityId(), krTurretFire::ClassId, record,
         krDeliveryClientToHost, false},
        {"damage", gun.GetEntityId(), krDamageMessage::ClassId,
         std::vector<uint8_t>(sizeof(krDamageMessageData)), krDeliveryHostToClient, false},
        {"a geometry", 0, krGeometryAdd::ClassId, std::vector<uint8_t>(sizeof(krGeometryMessageData), 0xAB),
         krDeliveryHostToClient, false},
        {"a step", gun.GetEntityId(), krFinalUpdate::ClassId, std::vector<uint8_t>(sizeof(krStepData), 0xFF),
         krDeliveryHostToClient, false},
        {"an aim", gun.GetEntityId(), krTurretAim::ClassId, std::vector<uint8_t>(sizeof(krTurretAimData)),
         krDeliveryHostToClient, false},
        {"a fire record of NaN, mask -1", gun.GetEntityId(), krTurretFire::ClassId,
         std::vector<uint8_t>(72, 0xFF), krDeliveryHostToClient, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Comparing the order count before and after each row shows that a refused row adds
        // nothing and the delivered one adds exactly one.
        const size_t before = WeaponOf(gun).orders.size();
        EXPECT_EQ(
            DeliverFromPeer(*clientScene, row.target, row.messageId, row.payload, row.direction, 0, 0) != 0,
            row.delivered);
        EXPECT_EQ(WeaponOf(gun).orders.size(), before + (row.delivered ? 1u : 0u));
    }
    // The turret's own pose goes to the weapon, not the peer's numbers.
    for (const float value : WeaponOf(gun).orders.back().muzzlePosition)
        EXPECT_FALSE(std::isnan(value));
    // The damage row left the turret at full health.
    EXPECT_EQ(gun.health, krTurret::kFullHealth);

    // A target naming the turret itself aims it down -Z, nothing worse.
    krTurretTargetData self{gun.GetEntityId(), 0};
    krSendMessage<krTurretTarget>(gun, self);
    // Limits of ±3 radians leave the aim free to turn; a self target still ends with an aim z of
    // -1 and finite yaw and pitch after a 0.1 s final update.
    gun.minAngles[0] = gun.minAngles[1] = -3.0f;
    gun.maxAngles[0] = gun.maxAngles[1] = 3.0f;
    FinalUpdate(gun, 0.1f);
    EXPECT_EQ(gun.aimDirection.z, -1.0f);
    EXPECT_TRUE(std::isfinite(gun.yaw) && std::isfinite(gun.pitch));
}

TEST_F(TurretFiring, AShotThatLeftPlaysTheFireEffectOnTheNode)
{
    krAdvancedMesh* model = AddModel({{"Gun", {}}});
    krTurret& gun = *TurretsOf(*model)[0];
    gun.fireEffect = krString(u"FX\\Muzzle.xml");
    // answer is the byte the recording weapon writes into fired. 0 means no shot left, so no fire
    // effect is attached. 3 is passed back by Fire and attaches one effect on the gun's node.
    WeaponOf(gun).answer = 0;
    Fire(gun, 0);
    EXPECT_TRUE(model->GetAttachments().empty()) << "no shot, no effect";
    WeaponOf(gun).answer = 3;
    EXPECT_EQ(Fire(gun, 0), 3) << "the weapon's byte goes back";
    ASSERT_EQ(model->GetAttachments().size(), 1u);
    EXPECT_EQ(model->GetAttachments()[0].subMesh, gun.GetNode());
}

} // namespace
