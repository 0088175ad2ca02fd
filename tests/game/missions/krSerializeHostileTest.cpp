/*
 * Feeds damaged and truncated mission dumps to the loader and checks that each one is refused as a
 * whole: no roots come back, no entity stays in the scene, and exactly one console line names the
 * failure. DumpBuilder writes each dump field by field, so each case breaks one field (a negative
 * or huge count, an unknown class id, or a chain one deeper than kMissionNestingCap) and leaves
 * the rest well formed. A chain exactly at the cap must still load and save back byte for byte.
 * Every prefix of a valid two-object save must be rejected.
 */
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

using mission::DumpBuilder;

// A chain of relays, each record holding the next one in place.
std::vector<uint8_t> NestedRelays(int32_t count)
{
    // Each relay's base part declares one link when another relay follows and none for the last
    // one, so the next relay is written inside it; for example, count 3 gives link counts 1, 1, 0.
    DumpBuilder dump;
    // Only the outermost relay is a root; the others are reached through the links.
    dump.Header(86, 1);
    for (int32_t i = 0; i < count; ++i)
        dump.NewObject(i, TestRelay::ClassId).BasePart(i + 1 < count ? 1 : 0);
    return dump.Bytes();
}

// A note with a string, a counted list and links: every kind of field.
std::vector<uint8_t> NoteFixture()
{
    // Targets holds a null 0, note links point to itself and the relay links back to the note, so
    // the save must encode a null, a self reference and a cycle.
    MissionRig rig;
    TestNote* note = rig.Add<TestNote>();
    TestRelay* relay = rig.Add<TestRelay>();
    note->name = krString(u"Target A");
    note->value = 1.5f;
    note->targets = {relay->GetEntityId(), 0};
    note->subject = relay->GetEntityId();
    note->links = {relay->GetEntityId(), note->GetEntityId()};
    relay->links = {note->GetEntityId()};
    // Both objects are passed as roots, so a full load hands back two ids.
    return rig.Save({note->GetEntityId(), relay->GetEntityId()});
}

TEST(krSerializeHostile, DamagedDumpsGiveOneLineAndNoObject)
{
    // Builds a note whose name declares nameLength characters but carries three, and whose target
    // list declares targetCount entries followed by one null reference; the other fields are
    // valid, so only these two counts can fail.
    const auto note = [](int32_t nameLength, int32_t targetCount)
    {
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, TestNote::ClassId).StringLength(nameLength, "abc");
        return dump.Int8(0).Float(0).Int32(targetCount).NullReference(1).BasePart(0).Bytes();
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char16_t* line;
    };
    // Each case pairs a dump with a fragment that must appear in exactly one console line; the
    // offset is where the reader reports the bad field.
    const Case cases[] = {
        {"link count -1", DumpBuilder().Header(86, 1).NewObject(0, TestRelay::ClassId).BasePart(-1).Bytes(),
         u"Reading error in Scripts\\Test.krScript at offset 43"},
        {"link count 0xFFFFFFFF",
         DumpBuilder().Header(86, 1).NewObject(0, TestRelay::ClassId).BasePart(int32_t(0xFFFFFFFF)).Bytes(),
         u"Reading error in Scripts\\Test.krScript at offset 43"},
        {"link count past the end",
         DumpBuilder().Header(86, 1).NewObject(0, TestRelay::ClassId).BasePart(2).Reference(0).Bytes(),
         u"at offset 43"},
        {"list count -1", note(3, -1), u"at offset 39"},
        {"list count 0xFFFFFFFF", note(3, int32_t(0xFFFFFFFF)), u"at offset 39"},
        {"root count 10^9",
         DumpBuilder().Header(86, 1000000000).NewObject(0, TestRelay::ClassId).BasePart(0).Bytes(),
         u"at offset 15"},
        {"root count -1", DumpBuilder().Header(86, -1).Bytes(), u"at offset 15"},
        {"string length -1", note(-1, 0), u"at offset 27"},
        {"string length 2^31-1", note(0x7FFFFFFF, 0), u"at offset 27"},
        {"unknown class",
         DumpBuilder()
             .Header(86, 2)
             .NewObject(0, TestRelay::ClassId)
             .BasePart(0)
             .NewObject(1, 12345)
             .BasePart(0)
             .Bytes(),
         u"Unknown ClassID: 12345, while reading Scripts\\Test.krScript"},
        {"unknown class in a link",
         DumpBuilder().Header(86, 1).NewObject(0, TestRelay::ClassId).BasePart(1).NewObject(1, -7).Bytes(),
         u"Unknown ClassID: -7, while reading"},
        {"ten bytes", DumpBuilder().Raw("KR2").Int32(0).Int8(5).Int8(0).Int8(0).Bytes(), u"at offset 3"},
        {"eighteen bytes",
         DumpBuilder().Raw("KR2").Int32(0).Int32(5).Int32(86).Int8(0).Int8(0).Int8(0).Bytes(),
         u"at offset 3"},
        {"nested past the cap", NestedRelays(kMissionNestingCap + 1),
         u"Reading error in Scripts\\Test.krScript"},
    };
    for (const Case& c : cases)
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(c.bytes).empty()) << c.name;
        // A failed load must also remove objects it already built, such as the valid first relay
        // in the unknown-class cases.
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << c.name;
        // A fatal check: a wrong line count ends the whole test, because the fragment count below
        // would then mean nothing.
        ASSERT_EQ(console.Lines().size(), 1u) << c.name;
        EXPECT_EQ(console.Count(c.line), 1) << c.name;
    }
}

TEST(krSerializeHostile, ANestingAtTheCapIsRead)
{
    MissionRig rig;
    ConsoleCapture console;
    const std::vector<uint8_t> bytes = NestedRelays(kMissionNestingCap);
    // The first loaded object gets id 0x10000 and each later one gets the next id, so the chain's
    // last relay is 0x10000 + cap - 1.
    EXPECT_EQ(rig.Load(bytes), std::vector<int32_t>{0x10000});
    EXPECT_EQ(rig.scene.GetEntityCount(), kMissionNestingCap);
    EXPECT_TRUE(console.Lines().empty());
    // Saving the loaded chain reproduces the input exactly, so the writer nests the same way the
    // reader expects.
    EXPECT_EQ(rig.Save({0x10000}), bytes);

    // One more node in memory cannot be saved in a form the reader takes.
    TestRelay* extra = rig.Add<TestRelay>();
    rig.Get<TestRelay>(0x10000 + kMissionNestingCap - 1)->links = {extra->GetEntityId()};
    krSerializeSave writer;
    writer.scene = &rig.scene;
    krMemoryWriteStream out;
    // The link makes the chain cap + 1 deep, so WriteDumpTo reports failure.
    EXPECT_FALSE(writer.WriteDumpTo(out, {0x10000}));
}

TEST(krSerializeHostile, EveryTruncationOfAFixtureIsRefused)
{
    const std::vector<uint8_t> bytes = NoteFixture();
    {
        MissionRig rig;
        // Sanity pass first: the whole fixture loads to two roots and saves back identically, so
        // any failure below comes from the cut alone.
        ASSERT_EQ(rig.Load(bytes).size(), 2u);
        EXPECT_EQ(rig.Save({0x10000, 0x10001}), bytes);
    }
    // Tries every prefix, from zero bytes up to one byte short of the whole fixture.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(mission::Cut(bytes, size)).empty()) << size;
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << size;
        // Cuts under ten bytes must fail silently; from ten bytes on, each must print exactly one
        // line.
        EXPECT_EQ(console.Lines().size(), size < 10 ? 0u : 1u) << size;
    }
}

} // namespace
