/*
 * Tests the dump writer and reader end to end through MissionRig: the header of an empty dump,
 * references numbered by first appearance, null references for missing and non-node entities, the
 * byte-swapped copy and string fields. Further tests show that short, foreign, missing and
 * other-format files load nothing, that saves by path go through the mounted file system and keep
 * the old file when they fail, and how factory order and repeated writes behave. Most tests save
 * from one rig and load into a fresh one, whose ids start again at 0x10000.
 */
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using mission::DumpBuilder;

TEST(krSerializeDump, AnEmptyDumpIsTheHeaderAlone)
{
    MissionRig rig;
    // The nineteen header bytes a save with no roots writes; loading them gives no roots and sets
    // dataVersion to 86.
    const std::vector<uint8_t> expected = {0x4b, 0x52, 0x32, 0, 0, 0, 0, 5, 0, 0,
                                           0,    0x56, 0,    0, 0, 0, 0, 0, 0};
    EXPECT_EQ(rig.Save({}), expected);
    EXPECT_TRUE(rig.Load(expected).empty());
    EXPECT_EQ(rig.dataVersion, 86);
    EXPECT_EQ(rig.scene.GetEntityCount(), 0);
}

TEST(krSerializeDump, ANodeLinkedToItselfIsItsIndexAlone)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    node->links = {node->GetEntityId()};
    const std::vector<uint8_t> bytes = rig.Save({node->GetEntityId()});
    // The one link points back at object 0, so it is written as a reference to index 0, with no
    // second record.
    EXPECT_EQ(bytes,
              DumpBuilder().Header(86, 1).NewObject(0, TestRelay::ClassId).BasePart(1).Reference(0).Bytes());
    EXPECT_EQ(bytes.size(), 51u);

    MissionRig other;
    const std::vector<int32_t> roots = other.Load(bytes);
    ASSERT_EQ(roots, std::vector<int32_t>{0x10000});
    // The link is read back as the loading scene's id for the node, not the id it had when saved.
    EXPECT_EQ(other.Get<TestRelay>(0x10000)->links, std::vector<int32_t>{0x10000});
    // Load sets the reader's context, so every loaded node gets the rig's game.
    EXPECT_EQ(other.Get<TestRelay>(0x10000)->context, &other.game);
}

TEST(krSerializeDump, TwoFieldsNamingOneEntityReadBackAsOneObject)
{
    MissionRig rig;
    TestNote* note = rig.Add<TestNote>();
    TestRelay* shared = rig.Add<TestRelay>();
    note->targets = {shared->GetEntityId()};
    note->subject = shared->GetEntityId();
    note->links = {shared->GetEntityId()};
    const std::vector<uint8_t> bytes = rig.Save({note->GetEntityId()});
    DumpBuilder expected;
    // The note's fields come first; its target list has count 1, and the relay's whole record is
    // written inline as that first target.
    expected.Header(86, 1).NewObject(0, TestNote::ClassId).String(u"").Int8(0).Float(0.0f).Int32(1);
    expected.NewObject(1, TestRelay::ClassId).BasePart(0);
    // The subject and the link name the relay again, so each is only a reference to index 1.
    expected.Reference(1).BasePart(1).Reference(1);
    EXPECT_EQ(bytes, expected.Bytes());

    MissionRig other;
    other.Load(bytes);
    const TestNote* read = other.Get<TestNote>(0x10000);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->targets, std::vector<int32_t>{0x10001});
    EXPECT_EQ(read->subject, 0x10001);
    EXPECT_EQ(read->links, std::vector<int32_t>{0x10001});
    // Three fields name one relay, yet only two entities are made.
    EXPECT_EQ(other.scene.GetEntityCount(), 2);
}

TEST(krSerializeDump, LinksToMissingEntitiesKeepTheirPlaces)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    TestRelay* gone = rig.Add<TestRelay>();
    // A link of 0 and a link to an entity released before the save both become null references, in
    // place, so the list reads back as {0, 0}.
    node->links = {0, gone->GetEntityId()};
    gone->Release(true);
    const std::vector<uint8_t> bytes = rig.Save({node->GetEntityId()});
    EXPECT_EQ(bytes, DumpBuilder()
                         .Header(86, 1)
                         .NewObject(0, TestRelay::ClassId)
                         .BasePart(2)
                         .NullReference(1)
                         .NullReference(2)
                         .Bytes());
    EXPECT_EQ(bytes.size(), 63u);
    MissionRig other;
    other.Load(bytes);
    EXPECT_EQ(other.Get<TestRelay>(0x10000)->links, (std::vector<int32_t>{0, 0}));
}

TEST(krSerializeDump, EntitiesThatAreNotNodesAreNullReferences)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    const int32_t prop = rig.scene.AddEntity(std::make_unique<TestProp>());
    node->links = {prop, prop};
    // A TestProp is not a node, so both links to it and the root itself are written as null
    // references; the header still counts two roots.
    EXPECT_EQ(rig.Save({node->GetEntityId(), prop}), DumpBuilder()
                                                         .Header(86, 2)
                                                         .NewObject(0, TestRelay::ClassId)
                                                         .BasePart(2)
                                                         .NullReference(1)
                                                         .NullReference(2)
                                                         .NullReference(3)
                                                         .Bytes());
}

TEST(krSerializeDump, IdsFollowFirstAppearanceAndSceneAddComesInPostOrder)
{
    MissionRig rig;
    TestRelay* a = rig.Add<TestRelay>();
    TestRelay* b = rig.Add<TestRelay>();
    TestRelay* c = rig.Add<TestRelay>();
    TestRelay* d = rig.Add<TestRelay>();
    // a -> [c, b], c -> [d, a]: the dump lists a, c, d, b.
    a->links = {c->GetEntityId(), b->GetEntityId()};
    c->links = {d->GetEntityId(), a->GetEntityId()};
    const std::vector<uint8_t> bytes = rig.Save({a->GetEntityId()});

    MissionRig other;
    EXPECT_EQ(other.Load(bytes), std::vector<int32_t>{0x10000});
    EXPECT_EQ(other.Get<TestRelay>(0x10000)->links, (std::vector<int32_t>{0x10001, 0x10003}));
    EXPECT_EQ(other.Get<TestRelay>(0x10001)->links, (std::vector<int32_t>{0x10002, 0x10000}));
    // krSceneAdd goes out once a node's links are done: d, then c, then b, then a.
    EXPECT_EQ(TestRelay::SceneAddLog(), (std::vector<int32_t>{0x10002, 0x10001, 0x10003, 0x10000}));
    // Reading and saving again gives the same bytes, so the numbering can be repeated.
    EXPECT_EQ(other.Save({0x10000}), bytes);
}

TEST(krSerializeDump, TheSwappedCopyReversesEveryFourByteValueOnly)
{
    MissionRig rig;
    TestNote* note = rig.Add<TestNote>();
    TestRelay* relay = rig.Add<TestRelay>();
    note->name = krString(u"abc");
    note->flag = 0x7F;
    note->value = 2.5f;
    note->targets = {relay->GetEntityId(), 0};
    note->editorRect[0] = 1;
    note->editorRect[3] = -2;
    note->links = {relay->GetEntityId()};
    for (const bool swap : {false, true})
    {
        DumpBuilder expected(swap);
        expected.Header(86, 1).NewObject(0, TestNote::ClassId).String(u"abc").Int8(0x7F).Float(2.5f).Int32(2);
        // The relay is nested as the first target; the second target (0) and the subject (0) are
        // null references.
        expected.NewObject(1, TestRelay::ClassId).BasePart(0).NullReference(2).NullReference(3);
        // The note's base block: the box 1, 0, 0, -2, one link, then a reference to the relay's
        // index.
        expected.Int32(1).Int32(0).Int32(0).Int32(-2).Int32(1).Reference(1);
        EXPECT_EQ(rig.Save({note->GetEntityId()}, swap), expected.Bytes()) << swap;
    }
    // The empty header again, with its four-byte values reversed and its first three bytes as they
    // were.
    const std::vector<uint8_t> swapped = rig.Save({}, true);
    EXPECT_EQ(swapped,
              (std::vector<uint8_t>{0x4b, 0x52, 0x32, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x56, 0, 0, 0, 0}));
}

TEST(krSerializeDump, StringsKeepTheLowByteAndReadItSignExtended)
{
    struct Case
    {
        std::u16string text;
        std::vector<uint8_t> plain, swapped;
    };
    // Each character keeps only its low byte (U+0416 writes 0x16); in the swapped copy only the
    // four-byte count is reversed.
    const Case cases[] = {
        {u"", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {u"abc", {3, 0, 0, 0, 'a', 'b', 'c'}, {0, 0, 0, 3, 'a', 'b', 'c'}},
        {u"\u00E9", {1, 0, 0, 0, 0xE9}, {0, 0, 0, 1, 0xE9}},
        {u"\u0416", {1, 0, 0, 0, 0x16}, {0, 0, 0, 1, 0x16}},
    };
    // The note's name is the first field of its record, after the header and its reference.
    constexpr std::ptrdiff_t kNameAt = 27;
    for (const Case& c : cases)
        for (const bool swap : {false, true})
        {
            MissionRig rig;
            TestNote* note = rig.Add<TestNote>();
            note->name = krString(c.text);
            const std::vector<uint8_t> bytes = rig.Save({note->GetEntityId()}, swap);
            const std::vector<uint8_t>& expected = swap ? c.swapped : c.plain;
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + kNameAt,
                                           bytes.begin() + kNameAt + std::ptrdiff_t(expected.size())),
                      expected)
                << swap;
        }

    MissionRig rig;
    TestNote* note = rig.Add<TestNote>();
    note->name = krString(std::u16string(300, u'x'));
    const std::vector<uint8_t> long300 = rig.Save({note->GetEntityId()});
    // The count 300 is 0x012C, written low byte first.
    EXPECT_EQ(std::vector<uint8_t>(long300.begin() + 27, long300.begin() + 31),
              (std::vector<uint8_t>{0x2C, 1, 0, 0}));
    // The fields add up in order: 27 bytes before the name, a 4-byte count, 300 characters, a
    // 1-byte flag, a 4-byte float, a 4-byte target count, 8 bytes for the null subject and a
    // 20-byte base block.
    EXPECT_EQ(long300.size(), 27u + 4 + 300 + 1 + 4 + 4 + 8 + 20);

    MissionRig other;
    DumpBuilder dump;
    dump.Header(86, 1).NewObject(0, TestNote::ClassId).String(u"\u00E9").Int8(-1).Float(0).Int32(0);
    dump.NullReference(1).BasePart(0);
    other.Load(dump.Bytes());
    const TestNote* read = other.Get<TestNote>(0x10000);
    ASSERT_NE(read, nullptr);
    // The byte 0xE9 is read sign-extended into the character 0xFFE9, and the byte -1 reads back as
    // flag -1.
    EXPECT_EQ(read->name.View(), std::u16string_view(u"\uFFE9"));
    EXPECT_EQ(read->flag, -1);
    EXPECT_EQ(read->subject, 0);
}

TEST(krSerializeDump, ShortMissingAndForeignFilesAreIgnoredWithoutAWord)
{
    MemoryFileSystem files;
    // Nine bytes are shorter than a header, the next file has the wrong first bytes, and the third
    // file does not exist.
    files.Put(u"Scripts\\Nine.krScript", "KR2456789");
    files.Put(u"Scripts\\Magic.krScript",
              mission::AsText(DumpBuilder().Raw("KR3").Int32(0).Int32(5).Int32(86).Int32(0).Bytes()));
    ConsoleCapture console;
    for (const char16_t* name :
         {u"Scripts\\Nine.krScript", u"Scripts\\Magic.krScript", u"Scripts\\Gone.krScript"})
    {
        MissionRig rig;
        krSerializeLoad reader;
        reader.scene = &rig.scene;
        // The roots start as {7}, so the check shows that a refused file neither clears nor adds
        // to them.
        std::vector<int32_t> roots{7};
        reader.ReadDump(krString(name), roots, 1);
        EXPECT_EQ(roots, std::vector<int32_t>{7});
    }
    EXPECT_TRUE(console.Lines().empty());
}

TEST(krSerializeDump, OtherFormatsAreNotDumps)
{
    for (const int32_t format : {4, 6})
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(
            rig.Load(DumpBuilder().Header(86, 1, format).NewObject(0, TestRelay::ClassId).BasePart(0).Bytes())
                .empty());
        // The message names the path that Load gives its memory stream, and only one such line is
        // printed.
        EXPECT_EQ(console.Count(u"Scripts\\Test.krScript is not a serialisation dump"), 1) << format;
        EXPECT_EQ(rig.scene.GetEntityCount(), 0);
    }
}

TEST(krSerializeDump, ReadsFilesThroughTheMounts)
{
    MemoryFileSystem files;
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    krSerializeSave writer;
    writer.scene = &rig.scene;
    // A save by path goes through the mounted file system and leaves no .tmp file once it has
    // finished.
    ASSERT_TRUE(writer.WriteDump(krString(u"Scripts\\Saved.krScript"), node->GetEntityId()));
    EXPECT_FALSE(files.Has(u"Scripts\\Saved.krScript.tmp"));

    MissionRig other;
    krSerializeLoad reader;
    reader.scene = &other.scene;
    for (const krSerializeFactory* factory : MissionRig::Factories())
        reader.AddFactory(*factory);
    std::vector<int32_t> roots;
    reader.ReadDump(krString(u"Scripts\\Saved.krScript"), roots, 1);
    EXPECT_EQ(roots, std::vector<int32_t>{0x10000});
}

// The file stays as it was when a save cannot be made whole.
class RefusingFiles : public MemoryFileSystem
{
public:
    // Every rename fails, so a written file can never replace the one it is meant to replace.
    bool Rename(const krString&, const krString&, krString&) override { return false; }
};

TEST(krSerializeDump, ASaveThatCannotFinishLeavesTheOldFile)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    krSerializeSave writer;
    writer.scene = &rig.scene;
    {
        ConsoleCapture console;
        // With no mounted file system taking writes, the save fails and prints two lines.
        EXPECT_FALSE(writer.WriteDump(krString(u"Scripts\\Nowhere.krScript"), node->GetEntityId()));
        EXPECT_EQ(console.Count(u"Cannot write Scripts\\Nowhere.krScript"), 1);
        EXPECT_EQ(console.Count(u"Nowhere.krScript: no mounted folder takes writes"), 1);
    }
    RefusingFiles files;
    files.Put(u"Scripts\\Old.krScript", "old");
    ConsoleCapture console;
    EXPECT_FALSE(writer.WriteDump(krString(u"Scripts\\Old.krScript"), node->GetEntityId()));
    // The rename fails, so the old file's contents are still there.
    EXPECT_EQ(files.Get(u"Scripts\\Old.krScript"), "old");
    EXPECT_EQ(console.Count(u"Cannot write Scripts\\Old.krScript"), 1);
    EXPECT_EQ(console.Count(u"Old.krScript: the written file could not take the old one's place"), 1);
}

TEST(krSerializeDump, OneWriterNumbersEachDumpAfresh)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    krSerializeSave writer;
    writer.scene = &rig.scene;
    krMemoryWriteStream first, second;
    writer.WriteDumpTo(first, {node->GetEntityId()});
    writer.WriteDumpTo(second, {node->GetEntityId()});
    // Indices and counts start again for each dump, so two writes of one root give identical
    // bytes.
    EXPECT_EQ(first.GetBytes(), second.GetBytes());
}

TEST(krSerializeDump, NodesThatNoRootReachesAreNotWritten)
{
    MissionRig rig;
    TestRelay* root = rig.Add<TestRelay>();
    rig.Add<TestRelay>();
    MissionRig other;
    other.Load(rig.Save({root->GetEntityId()}));
    // The second relay is not linked from the root, so only one entity is written.
    EXPECT_EQ(other.scene.GetEntityCount(), 1);
}

TEST(krSerializeDump, TheFirstFactoryOfAClassCounts)
{
    MissionRig rig;
    TestRelay* node = rig.Add<TestRelay>();
    const std::vector<uint8_t> bytes = rig.Save({node->GetEntityId()});
    // A factory under the relay's id that makes delay nodes comes too late.
    class DelayAsRelay : public krSerializeFactory
    {
    public:
        DelayAsRelay() : krSerializeFactory(TestRelay::ClassId) {}
        std::unique_ptr<krMessageReceiver> Create() const override { return std::make_unique<TestDelay>(); }
    } late;
    MissionRig other;
    krSerializeLoad reader;
    reader.scene = &other.scene;
    // The first entry in Factories() is the relay factory, added before the late one under the
    // same class id.
    reader.AddFactory(*MissionRig::Factories()[0]);
    reader.AddFactory(late);
    krMemoryReadStream in(bytes);
    std::vector<int32_t> roots;
    reader.ReadDump(in, roots, 1);
    // The first factory added for a class id is the one used, so the node comes back as a relay,
    // not a delay.
    EXPECT_EQ(other.scene.GetEntity(roots.at(0))->GetClassId(), TestRelay::ClassId);
}

} // namespace
