/*
 * Tests five mission action nodes that pass a firing on to their links. A table of cases states,
 * for each node, whether its links hear nothing, the incoming instigator or the node's own id, and
 * whether a firing sends a packet when the game is a Steam server. Other tests cover krGiveItem's
 * answer to target questions through its target links and the cut-scene bars' shown flag over a
 * reset and a reload. The rest check default records byte for byte in both byte orders, version 16
 * item records, and damaged or unknown records that fail to load with one console line each.
 */
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krCutSceneBars.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krScriptClean.h"
#include "game/missions/actions/krScriptParameter.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using mission::DumpBuilder;

// Answers target questions with the ids it is given.
class Lender : public TestRelay
{
    KR_CLASS(Lender, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<Lender>& messages)
    {
        // Lender answers only the target question, appending its ids, so a test can see exactly
        // what a give item gathers.
        messages.Handle<krGetTriggerTarget, &Lender::OnTargets>();
    }
    void OnTargets(krTriggerTargets& targets) { targets.insert(targets.end(), ids.begin(), ids.end()); }
    std::vector<int32_t> ids;
};

struct RelayCase
{
    const char* name;
    std::function<krTrigger*(MissionRig&)> make;
    // Who reaches the links: -1 nobody, 0 the received instigator, 1 the node itself.
    int32_t passes;
    // Whether an enabled node sends one Steam packet when it fires.
    bool replicates;
};

const std::vector<RelayCase>& RelayCases()
{
    static const std::vector<RelayCase> cases = {
        {"control item", [](MissionRig& rig) { return rig.Add<krControlItem>(); }, -1, false},
        {"give item with targets",
         [](MissionRig& rig)
         {
             auto* give = rig.Add<krGiveItem>();
             // With a target link, the give item passes its own id on, so the nodes behind it can
             // ask it for targets; without one, it passes the instigator.
             give->targetLinks = {rig.Add<Lender>()->GetEntityId()};
             return give;
         },
         1, false},
        {"give item without targets", [](MissionRig& rig) { return rig.Add<krGiveItem>(); }, 0, false},
        {"script clean", [](MissionRig& rig) { return rig.Add<krScriptClean>(); }, 1, true},
        {"text message", [](MissionRig& rig) { return rig.Add<krCreateTextMessage>(); }, 0, true},
        {"cut-scene bars", [](MissionRig& rig) { return rig.Add<krCutSceneBars>(); }, 1, true},
    };
    return cases;
}

TEST(krRelayNodes, WhoReachesTheLinksAndWhoReplicates)
{
    for (const RelayCase& c : RelayCases())
        for (const uint8_t enabled : {uint8_t(1), uint8_t(0)})
        {
            MissionRig rig;
            // Both server and steam are set so that replicating nodes send, and SteamSendRecorder
            // counts the packets.
            rig.game.server = rig.game.steam = true;
            krTrigger* node = c.make(rig);
            TestRelay* next = rig.Add<TestRelay>();
            next->enabled = 0;
            node->links = {next->GetEntityId()};
            node->enabled = enabled;
            SteamSendRecorder steam;
            int32_t instigator = 66;
            // The message counts as handled even when the node is disabled.
            EXPECT_EQ(krSendMessage<krTriggerMessage>(*node, instigator), 1) << c.name;
            // A disabled node reaches no link and sends nothing; the expected id follows the
            // passes column.
            const bool fires = enabled && c.passes >= 0;
            ASSERT_EQ(next->heard.size(), fires ? 1u : 0u) << c.name << " " << int(enabled);
            if (fires)
            {
                EXPECT_EQ(next->heard[0], c.passes == 1 ? node->GetEntityId() : 66) << c.name;
            }
            EXPECT_EQ(steam.packets.size(), enabled && c.replicates ? 1u : 0u)
                << c.name << " " << int(enabled);
        }
}

TEST(krGiveItem, LendsItsTargetsToTheNodesBehindIt)
{
    // A node behind the give item asks its instigator for targets.
    class Asker : public TestRelay
    {
    public:
        void OnTriggerMessage(const int32_t& instigator) override
        {
            TestRelay::OnTriggerMessage(instigator);
            // The instigator here is the give item's own id, so the question goes back to the give
            // item.
            if (krMessageReceiver* source = GetOwnerScene()->GetEntity(instigator))
                krSendMessage<krGetTriggerTarget>(*source, asked);
        }
        krTriggerTargets asked;
    };
    MissionRig rig;
    auto* give = rig.Add<krGiveItem>();
    Lender* first = rig.Add<Lender>();
    Lender* second = rig.Add<Lender>();
    first->ids = {7, 8};
    second->ids = {9};
    // The 0 entry is skipped, and the ids come back in link order: 7, 8, then 9.
    give->targetLinks = {first->GetEntityId(), 0, second->GetEntityId()};
    auto* asker = rig.Add<Asker>();
    give->links = {asker->GetEntityId()};
    int32_t instigator = 3;
    krSendMessage<krTriggerMessage>(*give, instigator);
    EXPECT_EQ(asker->asked, (std::vector<int32_t>{7, 8, 9}));

    auto* bare = rig.Add<krGiveItem>();
    // A give item with no target links leaves the list as it was and still handles the question.
    krTriggerTargets untouched{1, 2};
    EXPECT_EQ(krSendMessage<krGetTriggerTarget>(*bare, untouched), 1);
    EXPECT_EQ(untouched, (std::vector<int32_t>{1, 2}));

    // Two give items naming each other: the question ends at the cap.
    ConsoleCapture console;
    auto* other = rig.Add<krGiveItem>();
    // bare and other name each other, so the question comes back around until the cap ends it with
    // one console line; first's 7 is gathered before the loop.
    bare->targetLinks = {first->GetEntityId(), other->GetEntityId()};
    other->targetLinks = {bare->GetEntityId()};
    krTriggerTargets gathered;
    krSendMessage<krGetTriggerTarget>(*bare, gathered);
    EXPECT_EQ(console.Count(u"Mission loop at node"), 1);
    EXPECT_GE(gathered.size(), 2u);
    EXPECT_EQ(gathered[0], 7);
}

TEST(krCutSceneBars, AFiringShowsTheBarsAndAResetHidesThemEvenWhenDisabled)
{
    MissionRig rig;
    auto* bars = rig.Add<krCutSceneBars>();
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*bars, instigator);
    EXPECT_EQ(bars->barsShown, 1);
    bars->enabled = 0;
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*bars, unused);
    // The reset clears the bars while the node is disabled, and a disabled node's firing does not
    // show them again.
    EXPECT_EQ(bars->barsShown, 0);
    krSendMessage<krTriggerMessage>(*bars, instigator);
    EXPECT_EQ(bars->barsShown, 0);

    bars->barsShown = 1;
    MissionRig other;
    other.Load(rig.Save({bars->GetEntityId()}));
    // barsShown is not saved, so a loaded copy starts hidden.
    EXPECT_EQ(other.Get<krCutSceneBars>(0x10000)->barsShown, 0);
}

TEST(krRelayNodes, DefaultRecordsAreByteForByte)
{
    struct Case
    {
        const char* name;
        // add returns the new node's id; own writes that class's fields; size goes into the total
        // byte count.
        std::function<int32_t(MissionRig&)> add;
        std::function<void(DumpBuilder&)> own;
        size_t size;
    };
    const Case cases[] = {
        {"control item", [](MissionRig& rig) { return rig.Add<krControlItem>()->GetEntityId(); },
         [](DumpBuilder& d)
         { d.NewObject(0, krControlItem::ClassId).Int32(0).Int32(2).Int32(1).NullReference(1).Int8(0); },
         41},
        {"give item", [](MissionRig& rig) { return rig.Add<krGiveItem>()->GetEntityId(); },
         [](DumpBuilder& d) { d.NewObject(0, krGiveItem::ClassId).Int32(0).Int32(0).Int8(0); }, 29},
        {"script clean", [](MissionRig& rig) { return rig.Add<krScriptClean>()->GetEntityId(); },
         [](DumpBuilder& d) { d.NewObject(0, krScriptClean::ClassId).Int8(1).Int8(1); }, 22},
        {"text message", [](MissionRig& rig) { return rig.Add<krCreateTextMessage>()->GetEntityId(); },
         [](DumpBuilder& d) { d.NewObject(0, krCreateTextMessage::ClassId).String(u"").Int32(0).Int8(1); },
         29},
        {"cut-scene bars", [](MissionRig& rig) { return rig.Add<krCutSceneBars>()->GetEntityId(); },
         [](DumpBuilder& d) { d.NewObject(0, krCutSceneBars::ClassId); }, 20},
    };
    for (const Case& c : cases)
        for (const bool swap : {false, true})
        {
            MissionRig rig;
            const int32_t id = c.add(rig);
            // swap builds the expected record in the other byte order, matching Save's swap.
            DumpBuilder expected(swap);
            expected.Header(86, 1);
            c.own(expected);
            expected.BasePart(0);
            const std::vector<uint8_t> bytes = rig.Save({id}, swap);
            EXPECT_EQ(bytes, expected.Bytes()) << c.name << " " << swap;
            // For example, the cut-scene bars, which write no fields of their own, give 19 + 8 +
            // 20 = 47 bytes.
            EXPECT_EQ(bytes.size(), 19u + 8u + c.size) << c.name;
            MissionRig other;
            // Only native-order bytes are loaded again, and they must save back unchanged.
            if (!swap) other.Load(bytes);
            if (!swap)
            {
                EXPECT_EQ(other.Save({0x10000}), bytes) << c.name;
            }
        }
}

TEST(krRelayNodes, ItemRecordsOfVersion16HaveNoReservedByte)
{
    // A link count of 1, then an inline TestRelay as that link, then control 9, action 7 and a
    // reference back to the relay as subject, with no trailing byte.
    const std::vector<uint8_t> control = DumpBuilder()
                                             .Header(16, 1)
                                             .NewObject(0, krControlItem::ClassId)
                                             .Int32(1)
                                             .NewObject(1, TestRelay::ClassId)
                                             .BasePart(0)
                                             .Int32(9)
                                             .Int32(7)
                                             .Reference(1)
                                             .BasePart(0)
                                             .Bytes();
    MissionRig rig;
    ASSERT_EQ(rig.Load(control).size(), 1u);
    const auto* item = rig.Get<krControlItem>(0x10000);
    EXPECT_EQ(item->targetLinks, std::vector<int32_t>{0x10001});
    EXPECT_EQ(item->control, 9) << "codes outside the table are kept";
    EXPECT_EQ(item->action, 7);
    EXPECT_EQ(item->subjectLink, 0x10001);
    const std::vector<uint8_t> written = rig.Save({0x10000});
    // Saved in the current layout, the record grows by the one byte version 16 lacks.
    EXPECT_EQ(written.size(), control.size() + 1);

    const std::vector<uint8_t> give =
        DumpBuilder().Header(16, 1).NewObject(0, krGiveItem::ClassId).Int32(0).Int32(12).BasePart(0).Bytes();
    MissionRig other;
    ASSERT_EQ(other.Load(give).size(), 1u);
    EXPECT_EQ(other.Get<krGiveItem>(0x10000)->item, 12);
    // The give item's version 16 record gains the trailing zero byte when it is saved.
    EXPECT_EQ(other.Save({0x10000}), DumpBuilder()
                                         .Header(86, 1)
                                         .NewObject(0, krGiveItem::ClassId)
                                         .Int32(0)
                                         .Int32(12)
                                         .Int8(0)
                                         .BasePart(0)
                                         .Bytes());

    MissionRig clean;
    auto* node = clean.Add<krScriptClean>();
    node->cleanWorld = 0;
    node->extraFlag = 0x7F;
    auto* text = clean.Add<krCreateTextMessage>();
    text->iconName = krString(u"Icons\\Skull.krt");
    text->textKey = -4;
    text->absolute = 0;
    node->links = {text->GetEntityId()};
    // Only the clean node's id is saved, yet the linked text node is written with it and loads as
    // 0x10001.
    const std::vector<uint8_t> bytes = clean.Save({node->GetEntityId()});
    MissionRig read;
    read.Load(bytes);
    EXPECT_EQ(read.Get<krScriptClean>(0x10000)->extraFlag, 0x7F);
    EXPECT_EQ(read.Get<krCreateTextMessage>(0x10001)->iconName.View(), u"Icons\\Skull.krt");
    EXPECT_EQ(read.Save({0x10000}), bytes);
}

TEST(krRelayNodes, ScriptParametersAndDamagedItemRecordsAreNotRead)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::u16string line;
    };
    // unknown writes a bare object of the given class; control writes only a link count; give
    // writes a count followed by its other fields.
    const auto unknown = [](int32_t classId)
    { return DumpBuilder().Header(86, 1).NewObject(0, classId).BasePart(0).Bytes(); };
    const auto control = [](int32_t count)
    { return DumpBuilder().Header(86, 1).NewObject(0, krControlItem::ClassId).Int32(count).Bytes(); };
    const auto give = [](int32_t count)
    {
        return DumpBuilder()
            .Header(86, 1)
            .NewObject(0, krGiveItem::ClassId)
            .Int32(count)
            .Int32(0)
            .Int8(0)
            .BasePart(0)
            .Bytes();
    };
    const Case cases[] = {
        {"script parameter base", unknown(krScriptParameterImplBase::ClassId),
         u"Unknown ClassID: " +
             std::u16string(krString::Format(u"%d", krScriptParameterImplBase::ClassId).View()) +
             u", while reading Scripts\\Test.krScript"},
        {"script parameter", unknown(krScriptParameter::ClassId),
         u"Unknown ClassID: " + std::u16string(krString::Format(u"%d", krScriptParameter::ClassId).View())},
        {"control count -1", control(-1), u"Reading error in"},
        {"control count 0xFFFFFFFF", control(int32_t(0xFFFFFFFF)), u"Reading error in"},
        {"give count -1", give(-1), u"Reading error in"},
        {"give count 0xFFFFFFFF", give(int32_t(0xFFFFFFFF)), u"Reading error in"},
        {"icon name past the end",
         DumpBuilder()
             .Header(86, 1)
             .NewObject(0, krCreateTextMessage::ClassId)
             .StringLength(40, "Icon")
             .Bytes(),
         u"Reading error in"},
    };
    for (const Case& c : cases)
    {
        MissionRig rig;
        ConsoleCapture console;
        // Each damaged record yields no node, leaves the scene empty and prints exactly one
        // console line.
        EXPECT_TRUE(rig.Load(c.bytes).empty()) << c.name;
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << c.name;
        EXPECT_EQ(console.Lines().size(), 1u) << c.name;
        EXPECT_EQ(console.Count(c.line), 1) << c.name;
    }
    // The two script parameter cases use different class ids, so they do not test the same record
    // twice.
    EXPECT_NE(krScriptParameter::ClassId, krScriptParameterImplBase::ClassId);
}

} // namespace
