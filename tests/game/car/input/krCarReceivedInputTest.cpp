// Controls and state that reach a car as messages, the relay to the other
// players, the kill move, and what is dropped when the wrong machine sends it.
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/net/krPeerDelivery.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/car/krCarMessageClasses.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A car whose damage rules keep an eighth of a kill hit's 5000 and count the
// hit as a quarter of its health.
class DamageCountingCar : public krNewCar
{
    KR_CLASS(DamageCountingCar, krNewCar)
public:
    using krNewCar::krNewCar;
    static void DeclareMessages(krMessageDeclarer<DamageCountingCar>& messages)
    {
        messages.Handle<krDamageMessage, &DamageCountingCar::OnDamage>();
    }
    int32_t hits = 0;
    krDamageMessageData last;

private:
    void OnDamage(krDamageMessageData& damage) override
    {
        ++hits;
        last = damage;
        damage.amount = 12.5f;
        damage.healthFraction = 0.25f;
    }
};

class ReceivedInput : public ::testing::Test
{
protected:
    explicit ReceivedInput(SessionKind kind = SessionKind::Single)
        : rig(kind), car(rig.AddSceneCar({0.0f, 1.0f, 0.0f, 0.0f}))
    {
        rig.Script("events = {}\n"
                   "function HUD_KillMoveStart(c) table.insert(events, 'Start') end\n"
                   "function KillMoveKill(c) table.insert(events, 'Kill') end\n"
                   "function HUD_DamageCar(c, a) table.insert(events, 'Damage ' .. a) end");
    }
    ~ReceivedInput() override { krEngine::Global().SetTimeFactor(1.0f); }

    static krCarControls Controls(float throttle)
    {
        krCarControls record;
        record.Throttle = throttle;
        record.Gear = 2;
        return record;
    }
    // Delivered as from the connection pair (0, 0 for a local delivery).
    static void Send(krNewCar& target, const krCarControls& record, int32_t connection1 = 0,
                     int32_t connection2 = 0)
    {
        krCarControls payload = record;
        krSendMessage<krNewCar::krCarInput>(target, payload, connection1, connection2);
    }
    static krCarState State(const krVertex& at)
    {
        krCarState state;
        state.Position = at;
        state.Orientation = krQuaternion::Identity;
        state.LinearVelocity = {1.0f, 2.0f, 3.0f, 0.0f};
        state.Health = 400.0f;
        return state;
    }
    static void SendState(krNewCar& target, const krCarState& state, int32_t connection1 = 0)
    {
        krCarState payload = state;
        krSendMessage<krNewCar::krCarData>(target, payload, connection1, 0);
    }

    SessionRig rig;
    krNewCar& car;
};

class ServerInput : public ReceivedInput
{
protected:
    ServerInput() : ReceivedInput(SessionKind::DirectServer) {}
};

class ClientState : public ReceivedInput
{
protected:
    ClientState() : ReceivedInput(SessionKind::DirectClient) {}
};

// Keeps where its car says it was respawned.
class RespawnToldDriver : public krMessageReceiver
{
    KR_CLASS(RespawnToldDriver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<RespawnToldDriver>& messages)
    {
        messages.Handle<krRespawnMessage, &RespawnToldDriver::OnRespawn>();
    }
    void OnRespawn(krRespawnMessageData* record) { places.push_back(record->position.x); }
    std::vector<float> places;
};

bool SameControls(const krCarControls& a, const krCarControls& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}
} // namespace

TEST_F(ReceivedInput, ControlsAreTakenAndTheRespawnTakenOut)
{
    krCarControls record = Controls(0.5f);
    record.Respawn = 1;
    krCarInternals::Inputs(car).inputAge = 3.0f;
    Send(car, record);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.5f);
    EXPECT_EQ(car.Inputs().Controls().Respawn, 0);
    EXPECT_EQ(car.Condition().RespawnRequest(), 1);
    EXPECT_EQ(car.Inputs().InputReceived(), 1);
    EXPECT_EQ(car.Inputs().InputAge(), 0.0f);
}

TEST_F(ReceivedInput, AKillMoveStartsAndRestarts)
{
    krCarControls record = Controls(1.0f);
    record.KillMove = 1;
    const size_t effects = car.Model()->GetAttachments().size();
    Send(car, record);
    EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, -1.5f);
    EXPECT_EQ(car.Model()->GetAttachments().size(), effects + 1);
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 0.5f);
    EXPECT_EQ(rig.Script("return table.concat(events, ' ')"), "Start");
    krCarInternals::Fields(car).killMoveTime = 0.7f;
    Send(car, record);
    EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, -1.5f);

    // No slow motion in a session.
    krEngine::Global().SetTimeFactor(1.0f);
    rig.session.kind = SessionKind::SteamHost;
    Send(car, record);
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 1.0f);
}

TEST_F(ReceivedInput, KillHitsWreckTheVictimAndRefillTheBoost)
{
    auto* victim = krAddToScene(
        *rig.scene, std::make_unique<DamageCountingCar>(*rig.running, krString(u"Test"), 0,
                                                        krString(u"PC.XML"), std::vector<int32_t>{}));
    krCarInternals::Fields(car).killMoveTime = -1.0f;
    krCarInternals::Aids(car).boostAmount = 0.5f;
    krContact contact;
    contact.geometry = &krCarInternals::Fields(car).chassisBox;
    contact.otherGeometry = &krCarInternals::Fields(*victim).chassisBox;
    contact.body = &krCarInternals::Body(car);
    contact.otherBody = &krCarInternals::Body(*victim);
    contact.otherReceiver = victim;
    const size_t effects = victim->Model()->GetAttachments().size();
    car.KillMoveContact(contact);
    // Only the victim is pushed.
    EXPECT_EQ(contact.body, nullptr);
    EXPECT_EQ(victim->Condition().DestroyRequested(), 1);
    ASSERT_EQ(victim->hits, 1);
    EXPECT_EQ(victim->last.amount, 5000.0f);
    EXPECT_EQ(victim->last.source, car.GetEntityId());
    EXPECT_EQ(victim->last.kind, 1);
    EXPECT_EQ(victim->last.unconditional, 0);
    EXPECT_EQ(victim->last.reserved, -1);
    EXPECT_EQ(victim->Model()->GetAttachments().size(), effects + 1);
    // What the victim left of the damage is reported and refills the boost.
    EXPECT_EQ(rig.Script("return table.concat(events, ' ')"), "Kill Damage 12.5");
    EXPECT_FLOAT_EQ(car.Aids().BoostAmount(), 0.6f);
    EXPECT_EQ(car.Aids().BoostGainPulse(), 1.0f);
    EXPECT_EQ(car.Condition().DamageDealt(), 0.25f);
    // Every contact is a hit of its own.
    car.KillMoveContact(contact);
    EXPECT_EQ(victim->hits, 2);

    // In the after-phase the car still leaves its body out, but hits no one.
    rig.Script("events = {}");
    krCarInternals::Fields(car).killMoveTime = 1.0f;
    contact.body = &krCarInternals::Body(car);
    car.KillMoveContact(contact);
    EXPECT_EQ(contact.body, nullptr);
    EXPECT_EQ(victim->hits, 2);
    EXPECT_EQ(rig.Script("return table.concat(events, ' ')"), "");
    // Done: the body takes part again.
    krCarInternals::Fields(car).killMoveTime = 1.5f;
    contact.body = &krCarInternals::Body(car);
    car.KillMoveContact(contact);
    EXPECT_EQ(contact.body, &car.Body());
}

TEST_F(ServerInput, ThePlayersControlsAreRelayedToTheOthersOnly)
{
    for (int32_t connection : {5, 6, 7})
        AddTestNetClient(*rig.connections, connection);
    krCarInternals::NetState(car).ownerConnection[0] = 6;
    Send(car, Controls(0.25f), 6, 0);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.25f);
    for (const int32_t connection : {5, 7})
    {
        const std::vector<krTestPacket> relayed = TestUnreliablePackets(*rig.connections, connection);
        ASSERT_EQ(relayed.size(), 1u) << connection;
        EXPECT_EQ(relayed[0].target, car.GetEntityId());
        EXPECT_EQ(relayed[0].messageId, krNewCar::krServerCarInput::ClassId);
        EXPECT_EQ(relayed[0].payload.size(), 32u);
    }
    EXPECT_TRUE(TestUnreliablePackets(*rig.connections, 6).empty());

    // The server's own controls go to everybody.
    Send(car, Controls(0.75f));
    EXPECT_EQ(TestNetPacketCount(*rig.connections), 5u);
}

// A race driver hands its controls to its car here; on a Steam client they
// go to the host as the player's input, which the host alone relays.
TEST_F(ServerInput, ASteamClientsLocalControlsGoToTheHostAsInput)
{
    const std::pair<SessionKind, int32_t> cases[] = {
        {SessionKind::SteamClient, krNewCar::krCarInput::ClassId},
        {SessionKind::SteamHost, krNewCar::krServerCarInput::ClassId}};
    for (const auto& [kind, messageId] : cases)
    {
        rig.session.kind = kind;
        SteamSendRecorder sent;
        Send(car, Controls(kind == SessionKind::SteamClient ? 0.25f : 0.5f));
        EXPECT_EQ(car.Inputs().Controls().Throttle, kind == SessionKind::SteamClient ? 0.25f : 0.5f);
        ASSERT_EQ(sent.packets.size(), 1u) << int(kind);
        EXPECT_EQ(sent.packets[0].messageId, messageId) << int(kind);
        EXPECT_EQ(sent.packets[0].target, car.GetEntityId()) << int(kind);
    }
}

// The race driver's controls are marked as sent when handed over, so on a
// direct client they go to the server from here, once while unchanged; a
// relayed record goes nowhere.
TEST_F(ClientState, ADirectClientsLocalControlsGoToTheServer)
{
    krNetClientScene joined;
    const std::unique_ptr<krNetClientConnection> connection = MakeTestNetClient();
    joined.SetConnection(connection.get());
    rig.session.scene = &joined;
    NetCallLines calls;
    car.TakeControls(Controls(0.25f), krNewCar::krControlsFrom::RaceDriver);
    car.TakeControls(Controls(0.25f), krNewCar::krControlsFrom::RaceDriver);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.25f);
    krCarControls relayed = Controls(0.5f);
    krSendMessage<krNewCar::krServerCarInput>(car, relayed);
    const std::string sent = "Send " + std::to_string(car.GetEntityId()) + " " +
                             std::to_string(krNewCar::krCarInput::ClassId) + " 32";
    EXPECT_EQ(calls.Lines(), std::vector<std::string>{sent});
    rig.session.scene = rig.scene.get();
}

// A client's countdown never runs: a driver's request for a respawn goes to
// the server as the respawn flag of the controls last sent, which stay as
// they were. The server and a game without a session count down at once.
TEST_F(ClientState, ADriversRespawnRequestGoesToTheServer)
{
    krNetClientScene joined;
    const std::unique_ptr<krNetClientConnection> connection = MakeTestNetClient();
    joined.SetConnection(connection.get());
    rig.session.scene = &joined;
    car.TakeControls(Controls(0.25f), krNewCar::krControlsFrom::RaceDriver);
    NetCallLines calls;
    car.AskForRespawn();
    const std::vector<krTestPacket> sent = calls.Packets();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].messageId, krNewCar::krCarInput::ClassId);
    const std::optional<krCarControls> asked = DecodeCarControls(sent[0].payload);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Respawn, 1);
    EXPECT_EQ(asked->Throttle, 0.25f);
    // The same controls again are not sent again.
    car.TakeControls(Controls(0.25f), krNewCar::krControlsFrom::RaceDriver);
    EXPECT_EQ(calls.Packets().size(), 1u);
    rig.session.scene = rig.scene.get();

    for (const SessionKind kind : {SessionKind::DirectServer, SessionKind::Single})
    {
        rig.session.kind = kind;
        krCarInternals::Condition(car).respawnCountdown = 0.0f;
        NetCallLines none;
        car.AskForRespawn();
        EXPECT_EQ(car.Condition().RespawnCountdown(), 5.0f) << int(kind);
        EXPECT_TRUE(none.Lines().empty()) << int(kind);
    }
}

// A direct session carries a respawn as the state's flag alone: the car's
// driver is told from it, once, and a state without it tells nobody.
TEST_F(ClientState, ARespawnedStateTellsTheDriver)
{
    auto owned = std::make_unique<RespawnToldDriver>();
    RespawnToldDriver& driver = *owned;
    krCarInternals::Crew(car).driverId = rig.scene->AddEntity(std::move(owned));
    SendState(car, State({1.0f, 1.0f, 0.0f, 0.0f}));
    krCarState respawned = State({2.0f, 1.0f, 0.0f, 0.0f});
    respawned.Respawned = 1;
    SendState(car, respawned);
    SendState(car, State({3.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(driver.places, std::vector<float>{2.0f});
}

TEST_F(ServerInput, HostileControlsAndStateChangeNothing)
{
    AddTestNetClient(*rig.connections, 6);
    AddTestNetClient(*rig.connections, 9);
    krCarInternals::NetState(car).ownerConnection[0] = 6;
    krCarControls unique = Controls(1.0f);
    unique.KillMove = 1;
    krCarControls notFinite = Controls(std::numeric_limits<float>::quiet_NaN());
    struct Case
    {
        const char* name;
        SessionKind kind;
        bool state;
        krCarControls controls;
        krCarState carState;
        int32_t connection;
    };
    krCarState zeroTurn = State({1.0f, 1.0f, 0.0f, 0.0f});
    zeroTurn.Orientation = {0.0f, 0.0f, 0.0f, 0.0f};
    krCarState infinite = State({1.0f, 1.0f, 0.0f, 0.0f});
    infinite.LinearVelocity.y = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"controls from another player's connection", SessionKind::DirectServer, false, unique, {}, 9},
        {"controls that are not numbers", SessionKind::DirectServer, false, notFinite, {}, 6},
        {"controls from a Steam peer that is not the driver", SessionKind::SteamHost, false, unique, {}, 44},
        {"state from a client", SessionKind::DirectServer, true, {}, State({50.0f, 1.0f, 0.0f, 0.0f}), 6},
        {"state for a car simulated here",
         SessionKind::SteamHost,
         true,
         {},
         State({50.0f, 1.0f, 0.0f, 0.0f}),
         0},
        {"state with a zero orientation", SessionKind::DirectClient, true, {}, zeroTurn, 0},
        {"state that is not finite", SessionKind::SteamClient, true, {}, infinite, 0},
    };
    krCarInternals::Crew(car).occupantSteamIds[0] = 43;
    for (const Case& c : cases)
    {
        rig.session.kind = c.kind;
        SteamSendRecorder sent;
        NetCallLines calls;
        const krCarControls controls = car.Inputs().Controls();
        const krVertex position = car.Body().GetPosition();
        const float health = car.Condition().Health();
        if (c.state)
            SendState(car, c.carState, c.connection);
        else
            Send(car, c.controls, c.connection);
        EXPECT_TRUE(SameControls(controls, car.Inputs().Controls())) << c.name;
        EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, 10000.0f) << c.name;
        EXPECT_EQ(car.Body().GetPosition().x, position.x) << c.name;
        EXPECT_EQ(car.NetState().PositionCorrection().LengthSquared(), 0.0f) << c.name;
        EXPECT_EQ(car.Condition().Health(), health) << c.name;
        EXPECT_EQ(car.Inputs().InputReceived(), 0) << c.name;
        EXPECT_TRUE(sent.packets.empty()) << c.name;
        EXPECT_TRUE(calls.Lines().empty()) << c.name;
        EXPECT_EQ(TestNetPacketCount(*rig.connections), 0u) << c.name;
    }
    // The driver's own Steam user is heard.
    rig.session.kind = SessionKind::SteamHost;
    Send(car, Controls(0.5f), 43, 0);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.5f);
}

TEST_F(ClientState, TheHostsStateArrivesOverTheConnection)
{
    // As a joined client's connection hands its server's records on: with
    // no connection pair, marked as another machine's.
    krNetClientScene joined;
    const std::unique_ptr<krNetClientConnection> connection = MakeTestNetClient();
    joined.SetConnection(connection.get());
    rig.session.scene = &joined;
    DeclareCarDeliveryRules();
    krCarInternals::Body(car).SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
    const auto fromServer = [&](const krVertex& at, int32_t connection1)
    {
        return DeliverFromPeer(&car, krNewCar::krCarData::ClassId, EncodeCarState(State(at)),
                               krDeliveryHostToClient, connection1, 0);
    };
    EXPECT_EQ(fromServer({300.0f, 1.0f, 0.0f, 0.0f}, 0), 1);
    EXPECT_EQ(car.Body().GetPosition().x, 300.0f);
    EXPECT_EQ(car.Condition().Health(), 400.0f);
    // A client hears its server alone: a record with a connection pair came
    // from no machine of its session.
    fromServer({900.0f, 1.0f, 0.0f, 0.0f}, 7);
    EXPECT_EQ(car.Body().GetPosition().x, 300.0f);
    rig.session.scene = rig.scene.get();
}

TEST_F(ClientState, NearStateIsWorkedOffFarStateJumps)
{
    krCarInternals::Body(car).SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
    // 100 across and a turn of a quarter about y: corrected over the next steps.
    krCarState near = State({100.0f, 1.0f, 0.0f, 0.0f});
    const float s = std::sqrt(0.5f);
    near.Orientation = {0.0f, s, 0.0f, s};
    SendState(car, near);
    EXPECT_FLOAT_EQ(car.NetState().PositionCorrection().x, 100.0f);
    EXPECT_EQ(car.Body().GetPosition().x, 0.0f);
    const krQuaternion corrected = car.Body().GetQuaternion() * car.NetState().OrientationCorrection();
    EXPECT_NEAR(corrected.y, s, 1e-6f);
    EXPECT_NEAR(corrected.w, s, 1e-6f);
    EXPECT_FLOAT_EQ(car.Body().GetLinearVelocity().z, 3.0f);
    EXPECT_EQ(car.Condition().Health(), 400.0f);

    // 200 across, or 40 too low, is as far as a jump.
    for (const krVertex& far : {krVertex{200.0f, 1.0f, 0.0f, 0.0f}, krVertex{0.0f, -39.0f, 0.0f, 0.0f}})
    {
        krCarInternals::Body(car).SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
        SendState(car, State(far));
        EXPECT_EQ(car.NetState().PositionCorrection().LengthSquared(), 0.0f);
        EXPECT_EQ(car.Body().GetPosition().x, far.x);
        EXPECT_EQ(car.Body().GetPosition().y, far.y);
    }
    // A respawned car jumps however near, and passes through cars for two seconds.
    krCarInternals::Body(car).SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
    krCarState respawned = State({1.0f, 1.0f, 0.0f, 0.0f});
    respawned.Respawned = 1;
    SendState(car, respawned);
    EXPECT_EQ(car.Body().GetPosition().x, 1.0f);
    EXPECT_EQ(car.Condition().GhostTime().load(), 2.0f);
}

TEST_F(ClientState, OrientationIsNormalisedAndHealthClamped)
{
    krCarState state = State({1.0f, 1.0f, 0.0f, 0.0f});
    // Within the tolerance of a unit rotation.
    state.Orientation = {0.0f, 0.0f, 0.0f, 1.005f};
    state.Health = -5.0f;
    SendState(car, state);
    const krQuaternion corrected = car.Body().GetQuaternion() * car.NetState().OrientationCorrection();
    EXPECT_FLOAT_EQ(corrected.w, 1.0f);
    EXPECT_EQ(car.Condition().Health(), 0.0f);
    state.Health = 1e30f;
    SendState(car, state);
    EXPECT_EQ(car.Condition().Health(), car.Settings()->HP);

    // A client takes the server's relayed controls, and relays nothing.
    NetCallLines calls;
    krCarControls relayed = Controls(0.5f);
    relayed.Steering = 7.0f;
    krSendMessage<krNewCar::krServerCarInput>(car, relayed);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.5f);
    EXPECT_EQ(car.Inputs().Controls().Steering, 1.0f);
    EXPECT_TRUE(calls.Lines().empty());
}

TEST_F(ClientState, StatesTheWorldCannotTakeAreDroppedWithFewLines)
{
    // What a corrupted datagram may carry; the decoder already refuses the
    // numbers that are not finite on the wire, the car again on its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        void (*spoil)(krCarState&, float, float);
    };
    const Case cases[] = {
        {"a place that is not a number", [](krCarState& s, float n, float) { s.Position.y = n; }},
        {"an endless place", [](krCarState& s, float, float i) { s.Position.x = -i; }},
        {"a place far outside the world", [](krCarState& s, float, float) { s.Position.z = 1e30f; }},
        {"a place far beyond the ground's box", [](krCarState& s, float, float) { s.Position.x = 2000.0f; }},
        {"a speed that is not a number", [](krCarState& s, float n, float) { s.LinearVelocity.x = n; }},
        {"an absurd speed", [](krCarState& s, float, float) { s.LinearVelocity.y = 3e38f; }},
        {"an absurd spin", [](krCarState& s, float, float) { s.AngularVelocity.z = -1e20f; }},
        {"a spin that is not a number", [](krCarState& s, float n, float) { s.AngularVelocity.x = n; }},
        {"no rotation",
         [](krCarState& s, float, float) {
             s.Orientation = {0.0f, 0.0f, 0.0f, 0.0f};
         }},
        {"a rotation three long",
         [](krCarState& s, float, float) {
             s.Orientation = {0.0f, 0.0f, 0.0f, 3.0f};
         }},
        {"a rotation too large to square",
         [](krCarState& s, float, float) {
             s.Orientation = {3e38f, 3e38f, 0.0f, 0.0f};
         }},
        {"a rotation that is not a number", [](krCarState& s, float n, float) { s.Orientation.x = n; }},
    };
    ConsoleCapture console;
    krCarInternals::Body(car).SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
    const float health = car.Condition().Health();
    ASSERT_NE(health, 400.0f);
    for (int round = 0; round < 10; ++round)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            krCarState state = State({1.0f, 1.0f, 0.0f, 0.0f});
            c.spoil(state, nan, inf);
            SendState(car, state);
            EXPECT_EQ(car.Body().GetPosition().x, 0.0f);
            EXPECT_EQ(car.Body().GetLinearVelocity().x, 0.0f);
            EXPECT_EQ(car.Body().GetAngularVelocity().z, 0.0f);
            EXPECT_EQ(car.NetState().PositionCorrection().LengthSquared(), 0.0f);
            EXPECT_EQ(car.Condition().Health(), health);
        }
    // Ten lines, then one that the rest go unsaid, of 120 dropped records.
    EXPECT_EQ(console.Count(u"Car state of "), 10);
    EXPECT_EQ(console.Count(u"without a word"), 1);
    // The world steps on, and the next good state counts.
    rig.Step(3);
    EXPECT_TRUE(std::isfinite(car.Body().GetPosition().y));
    SendState(car, State({1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(car.Condition().Health(), 400.0f);
}

// The authority's own state meets the check its clients apply: a state they
// would drop is not sent, and said on the authority in as few lines.
TEST_F(ServerInput, AStateNoClientWouldTakeIsNotSentAndSaidInFewLines)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AddTestNetClient(*rig.connections, 6);
    struct Case
    {
        const char* what;
        krVertex position;
        krVertex velocity;
        krVertex spin;
    };
    const Case cases[] = {
        {"a place far beyond the ground's box", {2000.0f, 1.0f, 0.0f, 0.0f}, {}, {}},
        {"a speed that is not a number", {0.0f, 1.0f, 0.0f, 0.0f}, {nan, 0.0f, 0.0f, 0.0f}, {}},
        {"an absurd spin", {0.0f, 1.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, -1e20f, 0.0f}},
    };
    ConsoleCapture console;
    krBody& body = krCarInternals::Body(car);
    krCarInternals::Condition(car).respawned = 1;
    for (int round = 0; round < 4; ++round)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            body.SetPosition(c.position);
            body.SetLinearVelocity(c.velocity);
            body.SetAngularVelocity(c.spin);
            krCarInternals::SendState(car);
            EXPECT_EQ(TestNetPacketCount(*rig.connections), 0u);
        }
    EXPECT_EQ(console.Count(u"Car state of "), 10);
    EXPECT_EQ(console.Count(u"without a word"), 1);

    body.SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
    body.SetLinearVelocity(krVertex::Zero);
    body.SetAngularVelocity(krVertex::Zero);
    krCarInternals::SendState(car);
    const std::vector<krTestPacket> sent = TestUnreliablePackets(*rig.connections, 6);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].messageId, krNewCar::krCarData::ClassId);
    const std::optional<krCarState> state = DecodeCarState(sent[0].payload);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Respawned, 1) << "the respawn of a state not sent travels with the next";
}

TEST(CarMessageClasses, TheSecondSetInOrder)
{
    const char16_t* names[] = {u"krCarInput",     u"krServerCarInput", u"krCarData",
                               u"krCarSetWeapon", u"krCarSetSpecial",  u"krCarInit"};
    const auto classes = CarMessageClasses();
    ASSERT_EQ(classes.size(), 6u);
    for (size_t i = 0; i < classes.size(); ++i)
    {
        EXPECT_EQ(classes[i].name().View(), names[i]);
        EXPECT_EQ(classes[i].id, ComputeClassId(krString(names[i]).ToUtf8().c_str()));
    }
    // Other names than the car's own records, so other ids.
    EXPECT_NE(krCarInput::ClassId, krNewCar::krCarInput::ClassId);
    EXPECT_NE(krCarData::ClassId, krNewCar::krCarData::ClassId);
}
