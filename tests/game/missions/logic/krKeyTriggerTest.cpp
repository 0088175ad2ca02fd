/*
 * Tests the key trigger node: arming by a firing, polling on user-input phases, the key modes, the
 * any-key scan, reset and disable, replication of a detection, replays, refusal of hostile copies,
 * and records across versions and byte orders. KeyRig links one krKeyTrigger to a Listener, points
 * the game at a PressedKeysInput, and registers a TestBinding under a test name through a
 * krKeyBindingFunction, unregistering it when destroyed. Tests arm the node with Arm, drive it
 * with Poll, and inject network copies with Arrive, which calls HandleMessage directly with a size
 * and two connection values. TestRecorder keeps what a host records.
 */
#include "game/missions/logic/krKeyTrigger.h"
#include "engine/core/base/krClassId.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/net/krDeliveryGate.h"
#include "game/base/controls/krKeyBinding.h"
#include "game/base/krFiringRecorder.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krKeyBindingFunction.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Keys that went down this frame, and every code asked about.
class PressedKeysInput : public HeldKeysInput
{
public:
    // Logs every code before answering, so the any-key test can count how many codes were asked
    // and see the last one.
    bool WasPressed(int32_t code) override
    {
        asked.push_back(code);
        return pressed.count(code) != 0;
    }
    std::set<int32_t> pressed;
    std::vector<int32_t> asked;
};

class TestBinding : public krKeyBinding
{
public:
    bool WasPressed() const override { return pressed; }
    bool WasReleased() const override { return released; }
    bool IsDown() const override { return down; }
    // Each flag is returned as set by the matching query, so a case can combine them freely, such
    // as pressed and released together.
    bool pressed = false, released = false, down = false;
};

class TestRecorder : public krFiringRecorder
{
public:
    // One RecordMessage call, with the payload bytes copied out of the sender's buffer.
    struct Record
    {
        float time;
        int32_t target, message;
        std::vector<uint8_t> payload;
        int32_t connection1, connection2;
    };
    // The tests set 2.5 here so the recorded time and the stamp in the copy can both be checked.
    float GetClock() const override { return clock; }
    // Copies size bytes from payload into a record and returns 1 for every call.
    int32_t RecordMessage(float time, int32_t target, int32_t message, const void* payload, int32_t size,
                          int32_t connection1, int32_t connection2) override
    {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        records.push_back({time, target, message, {bytes, bytes + size}, connection1, connection2});
        return 1;
    }
    float clock = 0.0f;
    std::vector<Record> records;
};

// Hears the firings of its links and passes nothing on, to no peer.
class Listener : public krTrigger
{
    KR_CLASS(Listener, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<Listener>& messages)
    {
        messages.Handle<krTriggerMessage, &Listener::OnFiring>();
    }
    // Stores each firing's instigator, so heard.size() counts firings and its contents show who
    // fired.
    void OnFiring(const int32_t& instigator) { heard.push_back(instigator); }
    std::vector<int32_t> heard;
};

// A key node linked to a listener, with a binding registered under a name of the
// test's and an input device.
struct KeyRig : MissionRig
{
    // The node's key name and the registered menu function share kBindingName; the destructor
    // unregisters it so the next rig can register the same name.
    KeyRig()
    {
        key = Add<krKeyTrigger>();
        relay = Add<Listener>();
        key->links = {relay->GetEntityId()};
        key->keyName = krString(kBindingName);
        game.input = &input;
        RegisterMenuFuncAs(&control, krString(kBindingName));
    }
    ~KeyRig() { UnregisterMenuFuncByName(krString(kBindingName)); }

    // Arms the node with an instigator of 0; whether it arms also depends on enabled, as the
    // arming test shows.
    void Arm()
    {
        int32_t instigator = 0;
        krSendMessage<krTriggerMessage>(*key, instigator);
    }
    // One input phase; how often the links fired so far.
    size_t Poll()
    {
        // The phase values are fixed; no test varies them.
        krUserInputData phase{0.1f, 10.0f, 1};
        krSendMessage<krUserInput>(*key, phase);
        return relay->heard.size();
    }
    // Calls HandleMessage with the stamp's bytes as payload, so a test can pass any size and any
    // pair of connections as a network copy would, and returns the handler's result.
    int32_t Arrive(float stamp, int32_t connection1, int32_t connection2, int32_t size = 4)
    {
        return key->HandleMessage(krKeyTriggerFire::ClassId, &stamp, size, connection1, connection2);
    }

    static constexpr char16_t kBindingName[] = u"TestKeys[3]";
    PressedKeysInput input;
    TestBinding binding;
    // The node sees changes made to binding after construction, as the tests set its flags later.
    krKeyBindingFunction control{binding};
    krKeyTrigger* key;
    Listener* relay;
};

TEST(krKeyTrigger, AnyKeyInAnyCaseAsksEveryCodeThenTheBindingOfThatName)
{
    for (const char16_t* name : {u"any", u"ANY", u"Any"})
    {
        KeyRig rig;
        rig.key->keyName = krString(name);
        rig.key->keyMode = 1; // the any-key check ignores the mode
        rig.Arm();
        EXPECT_EQ(rig.Poll(), 0u);
        // With no key pressed the scan asks kKeyCodes codes in one poll and does not fire.
        EXPECT_EQ(rig.input.asked.size(), size_t(krKeyTrigger::kKeyCodes));
        // With keys 0 and 210 pressed it fires once after asking 211 codes, the last being 210,
        // with the node's own id as instigator.
        rig.input.pressed = {0, 210};
        rig.input.asked.clear();
        EXPECT_EQ(rig.Poll(), 1u);
        EXPECT_EQ(rig.input.asked.size(), 211u) << "no stop at the first key";
        EXPECT_EQ(rig.input.asked.back(), 210);
        EXPECT_EQ(rig.relay->heard, std::vector<int32_t>{rig.key->GetEntityId()});
    }
    // Without a key down, a binding registered as "Any" is asked.
    KeyRig rig;
    rig.key->keyName = krString(u"Any");
    // With no key down in the scan, the binding registered under the name Any reports pressed, and
    // that fires the node.
    RegisterMenuFuncAs(&rig.control, krString(u"Any"));
    rig.binding.pressed = true;
    rig.Arm();
    EXPECT_EQ(rig.Poll(), 1u);
    UnregisterMenuFuncByName(krString(u"Any"));
    // Without an input device nothing went down.
    rig.game.input = nullptr;
    rig.binding.pressed = false;
    rig.Arm();
    EXPECT_EQ(rig.Poll(), 1u);
}

TEST(krKeyTrigger, ModesWentDownWentUpOrHeld)
{
    struct Case
    {
        int32_t mode;
        bool pressed, released, down, fires;
    };
    // Each row is mode, pressed, released, down and expected firing: 0 fires on pressed, 1 on
    // released, 2 on down, 7 acts like 2 here, and -1 does not fire even when pressed.
    const Case cases[] = {
        {0, true, false, false, true}, {0, false, true, true, false},   {1, false, true, false, true},
        {1, true, false, true, false}, {2, false, false, true, true},   {2, true, true, false, false},
        {7, false, false, true, true}, {-1, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        KeyRig rig;
        rig.key->keyMode = c.mode;
        // Held before the node is armed counts for the held mode.
        rig.binding.pressed = c.pressed;
        rig.binding.released = c.released;
        rig.binding.down = c.down;
        rig.Arm();
        EXPECT_EQ(rig.Poll(), c.fires ? 1u : 0u) << c.mode << c.pressed << c.released << c.down;
        // A firing disarms the node; a case that does not fire leaves it armed.
        EXPECT_EQ(rig.key->armed, c.fires ? 0 : 1);
    }
}

TEST(krKeyTrigger, ArmingDisablingResettingAndUnknownNames)
{
    KeyRig rig;
    rig.binding.pressed = true;
    // Not armed yet, a pressed binding does nothing.
    EXPECT_EQ(rig.Poll(), 0u) << "not armed";
    rig.key->enabled = 0;
    rig.Arm();
    EXPECT_EQ(rig.Poll(), 0u) << "a disabled node is not armed";
    rig.key->enabled = 1;
    // Arming twice counts once, and disabling after arming still lets the armed node fire on the
    // next poll; that firing disarms it, so the poll after adds nothing.
    rig.Arm();
    rig.Arm();
    rig.key->enabled = 0;
    EXPECT_EQ(rig.Poll(), 1u) << "armed twice, disabled since: fires once";
    EXPECT_EQ(rig.Poll(), 1u);

    rig.key->enabled = 1;
    rig.Arm();
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*rig.key, unused);
    EXPECT_EQ(rig.Poll(), 1u) << "a reset cancels the wait";
    rig.Arm();
    EXPECT_EQ(rig.Poll(), 2u);

    // A name nothing is registered under, or a menu function of another kind.
    TestProp other;
    RegisterMenuFuncAs(&other, krString(u"Other"));
    for (const char16_t* name : {u"MenuKeys[77]", u"Other"})
    {
        rig.key->keyName = krString(name);
        rig.Arm();
        EXPECT_EQ(rig.Poll(), 2u);
        EXPECT_EQ(rig.key->armed, 1);
    }
    UnregisterMenuFuncByName(krString(u"Other"));
}

TEST(krKeyTrigger, TheHostCopiesAndRecordsItsDetectionAClientNeverCopies)
{
    // Pins the message id, which also appears as a number in the expected direct send line.
    ASSERT_EQ(krKeyTriggerFire::ClassId, 1067935050);
    // Runs once as a Steam host and once as a host sending through the direct server; both must
    // record the detection the same way.
    for (const bool steam : {true, false})
    {
        KeyRig rig;
        TestRecorder recorder;
        // The recorder's clock becomes the 4-byte stamp carried by the copy.
        recorder.clock = 2.5f;
        rig.game.server = true;
        rig.game.steam = steam;
        rig.game.recorder = &recorder;
        SteamSendRecorder steamSent;
        DirectSendLines direct(*rig.directServer);
        rig.binding.pressed = true;
        rig.Arm();
        EXPECT_EQ(rig.Poll(), 1u);
        const std::vector<uint8_t> stamp = {0x00, 0x00, 0x20, 0x40}; // 2.5f
        if (steam)
        {
            // Header {node id, message id}, then the 4 bytes: 12 bytes.
            ASSERT_EQ(steamSent.packets.size(), 1u);
            EXPECT_EQ(steamSent.packets[0].steamId, 0u);
            EXPECT_EQ(steamSent.packets[0].target, rig.key->GetEntityId());
            EXPECT_EQ(steamSent.packets[0].messageId, krKeyTriggerFire::ClassId);
            EXPECT_EQ(steamSent.packets[0].payload, stamp);
        }
        else
        {
            // The reliable stream adds its length word: 16 bytes.
            EXPECT_TRUE(steamSent.packets.empty());
            EXPECT_EQ(direct.Calls(),
                      std::vector<std::string>{"Reliable " + std::to_string(rig.key->GetEntityId()) +
                                               " 1067935050 4"});
        }
        // Both host paths record exactly one entry, with connections 0 and 0 for a detection made
        // locally.
        ASSERT_EQ(recorder.records.size(), 1u);
        const TestRecorder::Record& record = recorder.records[0];
        EXPECT_EQ(record.time, 2.5f);
        EXPECT_EQ(record.target, rig.key->GetEntityId());
        EXPECT_EQ(record.message, krKeyTriggerFire::ClassId);
        EXPECT_EQ(record.payload, stamp);
        EXPECT_EQ(record.connection1, 0);
        EXPECT_EQ(record.connection2, 0);
    }

    // A client fires only as the gate lets it and copies nothing; a copy from
    // the host runs on it even while disarmed.
    KeyRig rig;
    rig.game.client = true;
    SteamSendRecorder steamSent;
    DirectSendLines direct(*rig.directServer);
    rig.binding.pressed = true;
    rig.Arm();
    // A client armed with a pressed binding does not fire on its own poll, yet the poll disarms
    // it.
    EXPECT_EQ(rig.Poll(), 0u);
    EXPECT_EQ(rig.key->armed, 0);
    // A copy from connections 3 and 4 is accepted, returning 1, but fires nothing until localFire
    // is set; with it set the same copy fires once, and the client sends nothing either way.
    EXPECT_EQ(rig.Arrive(1.0f, 3, 4), 1);
    EXPECT_EQ(rig.relay->heard.size(), 0u);
    rig.key->localFire = 1;
    EXPECT_EQ(rig.Arrive(1.0f, 3, 4), 1);
    EXPECT_EQ(rig.relay->heard.size(), 1u);
    EXPECT_TRUE(steamSent.packets.empty());
    EXPECT_TRUE(direct.Calls().empty());
}

TEST(krKeyTrigger, WithoutARecorderTheStampIsZero)
{
    // The rig's recorder stays unset, so the host sends four zero bytes instead of a clock value.
    KeyRig rig;
    rig.game.server = true;
    rig.game.steam = true;
    SteamSendRecorder steamSent;
    rig.binding.pressed = true;
    rig.Arm();
    rig.Poll();
    ASSERT_EQ(steamSent.packets.size(), 1u);
    EXPECT_EQ(steamSent.packets[0].payload, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(krKeyTrigger, DuringAReplayTheKeysAreIgnoredAndRecordedFiringsRun)
{
    KeyRig rig;
    // In a replay the poll ignores the pressed binding and the node stays armed; a recorded copy
    // with no connections fires the links and disarms it.
    rig.game.replay = true;
    rig.binding.pressed = true;
    rig.Arm();
    EXPECT_EQ(rig.Poll(), 0u);
    EXPECT_EQ(rig.key->armed, 1);
    EXPECT_EQ(rig.Arrive(0.5f, 0, 0), 1);
    EXPECT_EQ(rig.relay->heard.size(), 1u);
    EXPECT_EQ(rig.key->armed, 0);
}

TEST(krKeyTrigger, HostileFirings)
{
    // Only a host's copy to its clients passes the gate, and only of 4 bytes.
    KeyRig rig;
    // The delivery rule registered for this message limits its size to exactly 4 and its direction
    // to host to client.
    const krDeliveryRule* rule = FindDeliveryRule(krKeyTriggerFire::ClassId);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->minSize, 4);
    EXPECT_EQ(rule->maxSize, 4);
    EXPECT_EQ(rule->directions, krDeliveryHostToClient);
    EXPECT_TRUE(rule->overSteam);

    // Sizes other than 4 are ignored, whoever sends them.
    for (const int32_t size : {3, 5, 8})
    {
        // A zeroed buffer large enough for the largest size tried, so only the size argument
        // differs.
        std::array<uint8_t, 8> bytes{};
        rig.key->HandleMessage(krKeyTriggerFire::ClassId, bytes.data(), size, 0, 0);
    }
    EXPECT_TRUE(rig.relay->heard.empty());

    // On the host a peer's copy is refused: it would fire the host's graph
    // and go out to every peer.
    rig.game.server = true;
    rig.game.steam = true;
    SteamSendRecorder steamSent;
    rig.Arrive(1.0f, 5, 6);
    EXPECT_TRUE(rig.relay->heard.empty());
    EXPECT_TRUE(steamSent.packets.empty());

    // Any other entity does not handle it.
    float stamp = 0.0f;
    // Listener declares no handler for this message, so the send returns 0.
    EXPECT_EQ(krSendMessage<krKeyTriggerFire>(*rig.relay, stamp), 0);
}

TEST(krKeyTrigger, RecordsOfEveryVersionAndByteOrder)
{
    MissionRig rig;
    auto* key = rig.Add<krKeyTrigger>();
    // The defaults of a new node: name MenuKeys[0], mode 0, not armed.
    EXPECT_EQ(key->keyName.View(), u"MenuKeys[0]");
    EXPECT_EQ(key->keyMode, 0);
    EXPECT_EQ(key->armed, 0);
    EXPECT_EQ(key->GetClassId(), ComputeClassId("krKeyTrigger"));
    EXPECT_TRUE(key->IsKindOf(krTrigger::ClassId));
    key->keyMode = 2;
    // A name holding a character above one byte, to show how it is written.
    key->keyName = krString(u"K\u0416");
    key->armed = 1;
    for (const bool swap : {false, true})
    {
        mission::DumpBuilder expected(swap);
        expected.Header(86, 1).NewObject(0, krKeyTrigger::ClassId).Int32(2).Int32(2).Raw("K\x16").BasePart(0);
        EXPECT_EQ(rig.Save({key->GetEntityId()}, swap), expected.Bytes()) << swap;
    }
    MissionRig reader;
    const std::vector<int32_t> roots = reader.Load(rig.Save({key->GetEntityId()}));
    auto* read = reader.Get<krKeyTrigger>(roots.at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->keyName.View(), u"K\u0016");
    EXPECT_EQ(read->armed, 0) << "a loaded node waits for a firing";

    // Before version 66 a list of codes stands where the name is.
    MissionRig old;
    // A version 65 record: mode 1, then a list of two codes, 30 and 31; the mode is read, but the
    // codes set no name, which stays at its default.
    const std::vector<int32_t> oldRoots = old.Load(mission::DumpBuilder()
                                                       .Header(65, 1)
                                                       .NewObject(0, krKeyTrigger::ClassId)
                                                       .Int32(1)
                                                       .Int32(2)
                                                       .Int32(30)
                                                       .Int32(31)
                                                       .BasePart(0)
                                                       .Bytes());
    read = old.Get<krKeyTrigger>(oldRoots.at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->keyMode, 1);
    EXPECT_EQ(read->keyName.View(), u"MenuKeys[0]");
}

} // namespace
