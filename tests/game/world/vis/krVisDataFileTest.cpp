/*
 * Round-trips a racing scene's visibility data through its file format, checking both the written
 * bytes and the scene rebuilt on reading. VisFileRig wires a krRacingScene to an entity scene and
 * a traffic net. WorkedFile builds a small known file whose fields sit at the
 * kRangeEnd..kLinkCount offsets, and PatchInt32 rewrites those fields to make shifted, stale,
 * older or hostile inputs. Loads go through ReadVisData and saves through SaveVisData or
 * WriteVisData, while ConsoleCapture counts the lines each one prints.
 */
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "game/world/krRacingScene.h"
#include "tests/game/world/vis/krVisTestSupport.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/visnode/VisNodeWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace
{

// A racing scene observing a scene with entities 1005 and 1017, with a
// traffic net of five nodes and an AI net of two.
struct VisFileRig
{
    // Registers three entities, 1005, 1017 and 1015, so ids read from a file can be matched
    // against them.
    VisFileRig()
    {
        entity1005 = entities.Add(1005);
        entity1017 = entities.Add(1017);
        entity1015 = entities.Add(1015);
        // Makes the racing scene a listener of the entity scene that holds those entities.
        entities.scene.AddListener(&scene);
    }

    // Serialises to memory only, so the file system is never touched; used to compare exact bytes
    // and sizes.
    std::vector<uint8_t> Save() const
    {
        krMemoryWriteStream out;
        SaveVisData(scene, out);
        return out.GetBytes();
    }
    // The stream name and the path passed to ReadVisData are the same, and the path is what
    // prefixes console lines such as the unmatched-references message.
    bool Load(const std::vector<uint8_t>& bytes)
    {
        krMemoryReadStream in(bytes, krString(u"Maps\\World.KRV"));
        return scene.ReadVisData(in, krString(u"Maps\\World.KRV"));
    }

    std::unique_ptr<krCarNet> traffic =
        MakeVisTrafficNet({{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}, {40, 0, 0, 0}});
    std::unique_ptr<krCarNet> ai = MakeVisTrafficNet({{0, 0, 0, 0}, {1, 0, 0, 0}});
    VisEntityScene entities;
    // The lambda reads `traffic` each time it is called, so traffic-node indices resolve against
    // whatever net the rig holds at load time, never the AI net.
    krRacingScene scene{nullptr, krRacingSceneLinks{nullptr, [this] { return traffic.get(); }}};
    VisPlainEntity* entity1005 = nullptr;
    VisPlainEntity* entity1015 = nullptr;
    VisPlainEntity* entity1017 = nullptr;
};

// Appends an empty node whose index is its position in visNodes.
krVisSampleNode& AddNode(krRacingScene& scene)
{
    scene.visNodes.push_back(std::make_unique<krVisSampleNode>());
    // The index must equal the slot, because a node is written and read back by this index.
    scene.visNodes.back()->index = int32_t(scene.visNodes.size() - 1);
    return *scene.visNodes.back();
}

// Overwrites four bytes in host byte order without a bounds check, so offset + 4 must not exceed
// bytes.size().
void PatchInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// The worked file: base entity id 1000, one node with one key-0 entry
// {entity 1005, vis node 0}. Offsets of its counts and values.
constexpr size_t kRangeEnd = 12, kCursor = 16, kNodeCount = 24, kEntryCount = 49, kEntityCount = 57,
                 kVisNodeCount = 65, kVisNodeIndex = 69, kTrafficCount = 73, kLinkCount = 77;

// Always 81 bytes; the hostile-file test asserts this before patching the offsets above.
std::vector<uint8_t> WorkedFile()
{
    VisFileRig rig;
    rig.scene.baseEntityId = 1000;
    krVisSampleNode& node = AddNode(rig.scene);
    node.active = 1;
    node.entries.push_back({0, {rig.entity1005}, {&node}});
    return rig.Save();
}

// MemoryFileSystem stands in for disk, so Get returns what WriteVisData produced under each path.
TEST(krVisDataFile, AnEmptySceneWritesTheWorkedFileAndCopy)
{
    MemoryFileSystem files;
    VisFileRig rig;
    rig.scene.baseEntityId = 1000;
    // One call writes two files: the named one and a copy under the same path with "Wii" appended.
    WriteVisData(rig.scene, krString(u"Maps\\World.KRV"));
    const std::string main = files.Get(u"Maps\\World.KRV");
    const std::string expected("KR2\x0a\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\xe8\x03\0\0\0\0\0\0", 28);
    EXPECT_EQ(main, expected);
    // The copy is 31 bytes where the main file is 28, so it is a different layout rather than the
    // same bytes reordered.
    const std::string copy = files.Get(u"Maps\\World.KRVWii");
    EXPECT_EQ(copy, std::string("KR2\0\0\0\x0a\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x03\xe8\0\0\0\0", 31));
}

// A node with no entries adds to the file's size, and each entry adds more: 61 bytes for one empty
// node, then 81 once it has a key-0 entry with one entity and one vis node (20 more).
TEST(krVisDataFile, NodeRecordsHaveTheirWorkedSizes)
{
    VisFileRig rig;
    krVisSampleNode& node = AddNode(rig.scene);
    EXPECT_EQ(rig.Save().size(), 61u);
    node.entries.push_back({0, {rig.entity1005}, {&node}});
    EXPECT_EQ(rig.Save().size(), 81u);
    krMemoryWriteStream copy;
    // The swapped form of the same scene is only 67 bytes.
    SaveVisDataSwapped(rig.scene, copy);
    EXPECT_EQ(copy.GetBytes().size(), 67u);
}

// Saves a scene with base id 1000, patches a stored entity id, then loads it under base id 1005.
// Ids move by the difference of the two bases: stored 1012 is 12 past 1000, so it becomes 1005 +
// 12 = 1017, and key 1010 becomes 1015.
TEST(krVisDataFile, StoredIdsMoveWithTheBaseEntityIdAndTheFlagComesBackOn)
{
    VisFileRig rig;
    rig.scene.baseEntityId = 1000;
    // Saved as 0, but the loaded scene reports 1.
    rig.scene.visibilityEnabled = 0;
    rig.scene.rangeFirst = 0;
    rig.scene.rangeEnd = 1;
    rig.scene.compileCursor = 1;
    krVisSampleNode& node = AddNode(rig.scene);
    node.position = {1, 2, 3, 1};
    node.radius = 50.0f;
    node.active = 1;
    node.entries.push_back({0, {rig.entity1005}, {&node}});
    // A second entry with key 1010 and no references, used to show that keys move with the base as
    // well.
    node.entries.push_back({1010, {}, {}});
    node.trafficNet = rig.traffic.get();
    node.trafficNodes = {&rig.traffic->Nodes[3], &rig.traffic->Nodes[4]};
    node.linkedNodes = {&node, &node};
    // Stored as 1012: the level now starts at 1005.
    std::vector<uint8_t> bytes = rig.Save();
    // Byte 61 holds the key-0 entry's first entity id in this layout.
    PatchInt32(bytes, 61, 1012);

    VisFileRig later;
    later.scene.baseEntityId = 1005;
    ConsoleCapture console;
    // Every reference resolves, so no console line is printed.
    ASSERT_TRUE(later.Load(bytes));
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(later.scene.visibilityEnabled, 1);
    EXPECT_EQ(later.scene.rangeEnd, 1);
    EXPECT_EQ(later.scene.compileCursor, 1);
    ASSERT_EQ(later.scene.visNodes.size(), 1u);
    krVisSampleNode& read = *later.scene.visNodes[0];
    EXPECT_EQ(read.radius, 50.0f);
    EXPECT_EQ(read.position.y, 2.0f);
    EXPECT_EQ(read.entries[0].key, 0);
    EXPECT_EQ(read.entries[0].visibleEntities, std::vector<krMessageReceiver*>{later.entity1017});
    EXPECT_EQ(read.entries[0].visibleNodes, std::vector<krVisNode*>{&read});
    EXPECT_EQ(read.entries[1].key, 1015);
    // Indices into the traffic net, not the smaller AI net.
    EXPECT_EQ(read.trafficNodes,
              (std::vector<const krNetNode*>{&later.traffic->Nodes[3], &later.traffic->Nodes[4]}));
    EXPECT_EQ(read.linkedNodes, (std::vector<krVisNode*>{&read, &read}));
    // Written again, it is the file that was read with ids moved by 5.
    PatchInt32(bytes, 20, 1005);
    PatchInt32(bytes, 61, 1017);
    PatchInt32(bytes, 73, 1015);
    // Byte 7 is where the flag saved as 0 sits; the reloaded scene writes it back as 1.
    bytes[7] = 1;
    EXPECT_EQ(later.Save(), bytes);
}

// The external writer builds records of versions 9 down to 5 for two nodes that are identical
// except for position, with traffic indices 2 and 4.
TEST(krVisDataFile, OlderVersionsRead)
{
    visnode::FileLayout layout;
    layout.rangeEnd = 2;
    layout.cursor = 1;
    layout.baseEntityId = 1005;
    visnode::NodeLayout first;
    first.position = {0, 0, 0, 1};
    first.flag = 1;
    first.radius = 7.0f;
    first.entries = {{0, {1005}, {1}}};
    first.traffic = {2, 4};
    visnode::NodeLayout second = first;
    second.position = {40, 0, 1, 1};
    layout.nodes = {first, second};

    // Each version reads into a fresh rig whose compileCursor starts at 2, so a cursor the file
    // does not carry stays at 2.
    for (int32_t version : {9, 8, 7, 6})
    {
        SCOPED_TRACE(version);
        layout.version = version;
        VisFileRig rig;
        rig.scene.baseEntityId = 1005;
        rig.scene.compileCursor = 2;
        ASSERT_TRUE(rig.Load(visnode::WriteVisFile(layout)));
        ASSERT_EQ(rig.scene.visNodes.size(), 2u);
        const krVisSampleNode& node = *rig.scene.visNodes[0];
        // Radius is stored only from version 9 on; older records load with -1.
        EXPECT_EQ(node.radius, version >= 9 ? 7.0f : -1.0f);
        // The cursor is taken from the file only from version 8 on.
        EXPECT_EQ(rig.scene.compileCursor, version >= 8 ? 1 : 2);
        EXPECT_EQ(rig.scene.rangeEnd, 2);
        EXPECT_EQ(node.entries[0].visibleEntities, std::vector<krMessageReceiver*>{rig.entity1005});
        // Rebuilt once both nodes were read: traffic node 4 is nearest to the
        // second node, which was still at the origin while the first read.
        EXPECT_EQ(node.linkedNodes,
                  (std::vector<krVisNode*>{rig.scene.visNodes[0].get(), rig.scene.visNodes[1].get()}));
    }

    // Version 5 is the oldest that still loads; its second node must keep its position, its active
    // flag and its single key-0 entry.
    layout.version = 5;
    VisFileRig rig;
    rig.scene.baseEntityId = 1005;
    ASSERT_TRUE(rig.Load(visnode::WriteVisFile(layout)));
    ASSERT_EQ(rig.scene.visNodes.size(), 2u);
    const krVisSampleNode& old = *rig.scene.visNodes[1];
    EXPECT_EQ(old.position.x, 40.0f);
    EXPECT_EQ(old.radius, -1.0f);
    EXPECT_EQ(old.active, 1);
    ASSERT_EQ(old.entries.size(), 1u);
    EXPECT_EQ(old.entries[0].key, 0);
    EXPECT_EQ(old.entries[0].visibleEntities, std::vector<krMessageReceiver*>{rig.entity1005});
}

// Each broken file must make Load fail, print exactly one line, and leave the node that was
// already in the scene in place.
TEST(krVisDataFile, HostileFilesGetALineAndLoadNoNode)
{
    const std::vector<uint8_t> worked = WorkedFile();
    ASSERT_EQ(worked.size(), 81u);
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // The cases that need a patch start as copies of the worked file and are patched below by
    // index, so their order must match these patches.
    std::vector<Case> cases = {
        {"under 10 bytes", {'K', 'R', '2', 10, 0, 0, 0, 1, 0}},
        {"wrong magic", worked},
        {"version 4", worked},
        {"version 11", worked},
        {"cursor -1", worked},
        {"cursor N + 1", worked},
        {"split range past N", worked},
    };
    // Alters one of the three magic characters.
    cases[1].bytes[2] = '3';
    PatchInt32(cases[2].bytes, 3, 4);
    PatchInt32(cases[3].bytes, 3, 11);
    PatchInt32(cases[4].bytes, kCursor, -1);
    // With one node, a cursor of 2 is one past the node count.
    PatchInt32(cases[5].bytes, kCursor, 2);
    // A range end of 2 passes the single node.
    PatchInt32(cases[6].bytes, kRangeEnd, 2);
    const std::pair<const char*, size_t> counts[] = {{"N", kNodeCount},    {"E", kEntryCount},
                                                     {"A", kEntityCount},  {"B", kVisNodeCount},
                                                     {"T", kTrafficCount}, {"L", kLinkCount}};
    // Each count field gets both a negative value and the largest int32, twelve cases in all.
    for (const auto& [name, offset] : counts)
        for (int32_t value : {-1, 0x7FFFFFFF})
        {
            cases.push_back({std::string(name) + " " + std::to_string(value), worked});
            PatchInt32(cases.back().bytes, offset, value);
        }
    // Every length from 0 to 80 bytes, so a read that runs off the end at any field is covered.
    for (size_t size = 0; size < worked.size(); ++size)
        cases.push_back(
            {"truncated to " + std::to_string(size), {worked.begin(), worked.begin() + long(size)}});

    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        VisFileRig rig;
        rig.scene.baseEntityId = 1000;
        // The node already present is how the test shows that a failed load does not replace the
        // scene's nodes.
        AddNode(rig.scene);
        ConsoleCapture console;
        EXPECT_FALSE(rig.Load(test.bytes));
        EXPECT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(rig.scene.visNodes.size(), 1u);
    }
}

// A reference to a vis node index that does not exist still loads, but leaves a null slot and
// reports the node in a single line.
TEST(krVisDataFile, AStaleReferenceLoadsAsAnEmptySlotWithALine)
{
    std::vector<uint8_t> bytes = WorkedFile();
    // Index 1 points past the file's only node.
    PatchInt32(bytes, kVisNodeIndex, 1);
    VisFileRig rig;
    rig.scene.baseEntityId = 1000;
    ConsoleCapture console;
    ASSERT_TRUE(rig.Load(bytes));
    EXPECT_EQ(console.Count(u"Maps\\World.KRV: 1 vis nodes with unmatched references"), 1);
    // The null slot is kept, so the list still has one element.
    EXPECT_EQ(rig.scene.visNodes[0]->entries[0].visibleNodes, std::vector<krVisNode*>{nullptr});
    // An empty slot is skipped by the debug view.
    EXPECT_EQ(rig.scene.GetDebugLines({}).size(), 1u);
}

// With a file base of INT32_MIN and a stored id of INT32_MAX, the distance between them exceeds
// int32. The load must still succeed, leaving an empty slot and one unmatched line.
TEST(krVisDataFile, IdsFarFromTheBaseWrapInsteadOfOverflowing)
{
    std::vector<uint8_t> bytes = WorkedFile();
    PatchInt32(bytes, 20, std::numeric_limits<int32_t>::min());
    PatchInt32(bytes, 61, std::numeric_limits<int32_t>::max());
    VisFileRig rig;
    rig.scene.baseEntityId = 1000;
    ConsoleCapture console;
    ASSERT_TRUE(rig.Load(bytes));
    EXPECT_EQ(rig.scene.visNodes[0]->entries[0].visibleEntities, std::vector<krMessageReceiver*>{nullptr});
    EXPECT_EQ(console.Count(u"can not be matched"), 1);
}

// Refuses to create any file.
class ReadOnlyFileSystem : public krFileSystem
{
public:
    // Mounts itself first, so every open goes to this file system and returns null.
    ReadOnlyFileSystem() { MountFirst(this); }
    std::unique_ptr<krReadStream> OpenRead(const krString&) override { return nullptr; }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
};

// Writing with every open failing must report one line for each of the two files WriteVisData
// writes.
TEST(krVisDataFile, AFileThatCannotBeWrittenGetsALine)
{
    ReadOnlyFileSystem readOnly;
    VisFileRig rig;
    ConsoleCapture console;
    WriteVisData(rig.scene, krString(u"Maps\\World.KRV"));
    EXPECT_EQ(console.Count(u"can not write the visibility file"), 2);
}

} // namespace
