/*
 * Tests krScriptLink. In merge mode (cleanOldScript 0) a pre-cache reads the named file, first
 * under Scripts and otherwise beside the running mission, and adds that file's roots to the scene.
 * A firing then passes the instigator to each root still present and, as a server with the steam
 * flag set, sends a packet. In replace mode it reads nothing and instead asks the game for the
 * Scripts file on each firing. LinkGame records those requests, LinkedFile builds files of
 * recording root nodes, and ScriptLinkRig wires the node to an in-memory file system.
 */
#include "game/missions/events/krScriptLink.h"

#include "engine/core/scene/krListenerList.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

using mission::DumpBuilder;

// The running mission's file and the loads asked for.
class LinkGame : public TestGame
{
public:
    krString GetMissionPath() const override { return missionPath; }
    void RequestMission(const krString& path) override { requests.push_back(std::u16string(path.View())); }

    krString missionPath{u"Missions\\Race\\Main.krScript"};
    std::vector<std::u16string> requests;
};

// A linked file whose roots are that many player-car nodes, which record the
// instigators of their firings.
std::string LinkedFile(int32_t roots)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < roots; ++i)
        ids.push_back(scene->AddEntity(std::make_unique<krPlayerCarTrigger>()));
    // The text form of a saved mission whose listed roots are the player-car nodes, so a test can
    // count roots by what a pre-cache adds.
    return mission::AsText(mission::SaveMission(*scene, ids));
}

struct ScriptLinkRig : MissionRig
{
    explicit ScriptLinkRig(const char16_t* name, uint8_t clean = 0)
    {
        links.scene = &scene;
        node = Add<krScriptLink>();
        node->context = &links;
        node->scriptName = krString(name);
        node->cleanOldScript = clean;
        // These factories build the linked file's objects when it is read.
        node->factories = Factories();
        next = Add<TestRelay>();
        node->links = {next->GetEntityId()};
    }
    void PreCache()
    {
        uint8_t unused = 0;
        krSendMessage<krTriggerPreCache>(*node, unused);
    }
    void Fire(int32_t instigator) { krSendMessage<krTriggerMessage>(*node, instigator); }
    krPlayerCarTrigger* Root(size_t i) { return Get<krPlayerCarTrigger>(node->linkedRoots.at(i)); }

    MemoryFileSystem files;
    LinkGame links;
    krScriptLink* node;
    TestRelay* next;
};

TEST(krScriptLink, MergeModeReadsTheScriptsFolderFirstAndFiresTheRootsWithTheInstigator)
{
    ScriptLinkRig rig(u"Name");
    rig.files.Put(u"Scripts\\Name.krScript", LinkedFile(2));
    // The Scripts copy has 2 roots and the one beside the mission has 1. Getting 2 roots shows the
    // Scripts folder is read first.
    rig.files.Put(u"Missions\\Race\\Name.krScript", LinkedFile(1));
    rig.PreCache();
    ASSERT_EQ(rig.node->linkedRoots.size(), 2u);
    EXPECT_TRUE(rig.Root(0)->instigators.empty()) << "reading starts nothing";
    EXPECT_EQ(rig.Root(0)->context, &rig.links);

    rig.links.server = rig.links.steam = true;
    SteamSendRecorder steam;
    rig.Fire(66);
    // A root deleted between firings is skipped: root 0 records both 66 and 67.
    rig.scene.DeleteEntityById(rig.node->linkedRoots[1], false);
    rig.Fire(67);
    EXPECT_EQ(rig.Root(0)->instigators, (std::vector<int32_t>{66, 67}));
    EXPECT_TRUE(rig.next->heard.empty()) << "it never fires its own links";
    ASSERT_EQ(steam.packets.size(), 2u);
    EXPECT_EQ(steam.packets[0].target, rig.node->GetEntityId());
    // The packet is sent to the node's own id and carries only the instigator as four
    // little-endian bytes (66 then three zeros).
    EXPECT_EQ(steam.packets[0].payload, (std::vector<uint8_t>{66, 0, 0, 0})) << "only the instigator goes";
    EXPECT_TRUE(rig.links.requests.empty());

    // A second pre-cache reads again and keeps only the new roots.
    const int32_t before = rig.scene.GetEntityCount();
    const int32_t first = rig.node->linkedRoots[0];
    // Old roots stay in the scene, so the count grows by the 2 new roots. linkedRoots now names
    // only the new ones, and 68 reaches no old root.
    rig.PreCache();
    EXPECT_EQ(rig.scene.GetEntityCount(), before + 2);
    EXPECT_NE(rig.node->linkedRoots[0], first);
    rig.Fire(68);
    EXPECT_EQ(rig.Get<krPlayerCarTrigger>(first)->instigators.size(), 2u);
    EXPECT_EQ(rig.Root(0)->instigators, std::vector<int32_t>{68});
}

TEST(krScriptLink, WithoutTheFileInScriptsItReadsBesideTheRunningMission)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* missionPath;
        const char16_t* file;
    };
    // The name is resolved against the running mission's folder, and may hold a subfolder. A
    // mission at the top level reads a file beside it. An empty name reads Scripts\.krScript.
    for (const Case& c : {Case{u"Name", u"Missions\\Race\\Main.krScript", u"Missions\\Race\\Name.krScript"},
                          Case{u"Sub\\Name", u"Missions\\Main.krScript", u"Missions\\Sub\\Name.krScript"},
                          Case{u"Name", u"Main.krScript", u"Name.krScript"},
                          Case{u"", u"Missions\\Main.krScript", u"Scripts\\.krScript"}})
    {
        ScriptLinkRig rig(c.name);
        rig.links.missionPath = krString(c.missionPath);
        rig.files.Put(c.file, LinkedFile(1));
        rig.PreCache();
        EXPECT_EQ(rig.files.Opens(c.file), 1) << std::string(krString(c.file).ToUtf8());
        EXPECT_EQ(rig.node->linkedRoots.size(), 1u);
    }

    // A file under neither name reads nothing and says nothing.
    ScriptLinkRig rig(u"Gone");
    ConsoleCapture console;
    rig.PreCache();
    rig.Fire(5);
    EXPECT_TRUE(rig.node->linkedRoots.empty());
    EXPECT_TRUE(console.Lines().empty());
}

TEST(krScriptLink, ReplaceModeAsksForTheFileInScripts)
{
    ScriptLinkRig rig(u"Next", 1);
    rig.files.Put(u"Scripts\\Next.krScript", LinkedFile(1));
    rig.PreCache();
    // Replace mode skips reading at pre-cache. Each firing asks for Scripts\<name>.krScript using
    // the name held at that moment.
    EXPECT_EQ(rig.files.Opens(u"Scripts\\Next.krScript"), 0) << "replace mode reads nothing";
    rig.Fire(5);
    rig.node->scriptName = krString(u"Later");
    rig.Fire(6);
    EXPECT_EQ(rig.links.requests,
              (std::vector<std::u16string>{u"Scripts\\Next.krScript", u"Scripts\\Later.krScript"}));
    EXPECT_TRUE(rig.next->heard.empty());
}

TEST(krScriptLink, ADisabledNodeOnlyReads)
{
    for (const uint8_t clean : {0, 1})
    {
        ScriptLinkRig rig(u"Name", clean);
        rig.files.Put(u"Scripts\\Name.krScript", LinkedFile(1));
        rig.node->enabled = 0;
        rig.PreCache();
        // A disabled merge node still reads its roots, and a replace node reads nothing. Firing
        // then sends no packet, makes no request and fires no root.
        EXPECT_EQ(rig.node->linkedRoots.size(), clean ? 0u : 1u);
        rig.links.server = rig.links.steam = true;
        SteamSendRecorder steam;
        rig.Fire(5);
        EXPECT_TRUE(steam.packets.empty());
        EXPECT_TRUE(rig.links.requests.empty());
        if (!clean)
        {
            EXPECT_TRUE(rig.Root(0)->instigators.empty());
        }
    }
}

TEST(krScriptLink, NamesThatLeaveTheGamesFoldersReadAndRequestNothing)
{
    // Parent-folder, drive, network and net-escaping names each log one console line, in both
    // modes, and neither read nor request anything.
    for (const char16_t* name : {u"..\\x", u"C:\\x", u"\\\\x\\y", u"Sub\\..\\..\\x"})
        for (const uint8_t clean : {0, 1})
        {
            ScriptLinkRig rig(name, clean);
            ConsoleCapture console;
            rig.PreCache();
            rig.Fire(5);
            EXPECT_EQ(console.Count(u"names a file outside the game's folders"), 1);
            EXPECT_TRUE(rig.links.requests.empty());
            EXPECT_TRUE(rig.node->linkedRoots.empty());
        }
}

TEST(krScriptLink, AFileThatLinksItselfIsReadOnce)
{
    const std::unique_ptr<krNetScene> linked = mission::MakeMissionScene();
    auto selfOwned = std::make_unique<krScriptLink>();
    auto* self = selfOwned.get();
    self->scriptName = krString(u"Self");
    self->cleanOldScript = 0;
    const int32_t selfId = linked->AddEntity(std::move(selfOwned));
    ScriptLinkRig rig(u"Self");
    rig.files.Put(u"Scripts\\Self.krScript", mission::AsText(mission::SaveMission(*linked, {selfId})));
    // The layer's pre-cache reaches the nodes that join while it runs.
    krListenerList preCache;
    preCache.AddMessageId(krTriggerPreCache::ClassId);
    rig.scene.AddListener(&preCache);
    ConsoleCapture console;
    uint8_t unused = 0;
    preCache.Send<krTriggerPreCache>(unused);
    rig.scene.RemoveListener(&preCache);
    EXPECT_EQ(rig.files.Opens(u"Scripts\\Self.krScript"), 1);
    ASSERT_EQ(rig.node->linkedRoots.size(), 1u);
    EXPECT_EQ(rig.Get<krScriptLink>(rig.node->linkedRoots[0])->madeByMerge, 1);
    EXPECT_EQ(console.Count(u"is not read from a linked file"), 1);
}

TEST(krScriptLink, RecordsWithAndWithoutTheModeByte)
{
    ScriptLinkRig rig(u"Sub\\Name");
    const std::vector<uint8_t> bytes = rig.Save({rig.node->GetEntityId()});
    DumpBuilder expected;
    // The record holds the name, then the mode byte, then the base part, which lists the TestRelay
    // link as object 1.
    expected.Header(86, 1).NewObject(0, krScriptLink::ClassId).String(u"Sub\\Name").Int8(0).Int32(0).Int32(0);
    expected.Int32(0).Int32(0).Int32(1).NewObject(1, TestRelay::ClassId).BasePart(0);
    EXPECT_EQ(bytes, expected.Bytes());

    for (const int32_t version : {47, 48})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krScriptLink::ClassId).String(u"N");
        if (version >= 48) dump.Int8(0);
        MissionRig reader;
        ASSERT_EQ(reader.Load(dump.BasePart(0).Bytes()).size(), 1u);
        const auto* node = reader.Get<krScriptLink>(0x10000);
        // A version 47 record has no mode byte and loads as replace mode (1). Version 48 and later
        // read the byte, here 0.
        EXPECT_EQ(node->cleanOldScript, version >= 48 ? 0 : 1) << version;
        EXPECT_TRUE(node->scriptName.EqualsW(u"N"));
    }
}

} // namespace
