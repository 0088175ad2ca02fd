// The text fields of every node kind: a count, then one byte per character,
// read sign-extended and written as the low byte; the count alone reversed in
// the byte-swapped copy.
#include "tests/game/missions/krMissionTestKinds.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using mission::DumpBuilder;

// The text of an already-shared handle, read over by a record.
krString& SharedText()
{
    static krString text(u"kept");
    return text;
}

// Reads its name into a handle that shares its block with SharedText(), then
// one byte that shows where the field ended.
class SharedName : public krTrigger
{
    KR_CLASS(SharedName, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<SharedName>&) {}
    void Read(krSerializeLoad& reader) override
    {
        name = SharedText();
        reader.ReadString(name);
        after = reader.ReadInt8();
        krTrigger::Read(reader);
    }
    krString name;
    int32_t after = 0;
};

// The name a note of these name bytes reads, and whether the fields after it
// were where they belong.
std::u16string ReadName(const DumpBuilder& nameField, bool* fieldsAfterRead = nullptr)
{
    DumpBuilder dump;
    dump.Header(86, 1)
        .NewObject(0, TestNote::ClassId)
        .Raw(std::string(nameField.Bytes().begin(), nameField.Bytes().end()));
    dump.Int8(9).Float(2.5f).Int32(0).NullReference(1).BasePart(0);
    MissionRig rig;
    const std::vector<int32_t> roots = rig.Load(dump.Bytes());
    if (roots.size() != 1) return u"<unread>";
    const TestNote* note = rig.Get<TestNote>(roots[0]);
    if (fieldsAfterRead) *fieldsAfterRead = note->flag == 9 && note->value == 2.5f;
    return std::u16string(note->name.View());
}

TEST(krDumpStringField, ReadingTakesTheCountThenSignExtendedBytes)
{
    bool after = false;
    EXPECT_EQ(ReadName(DumpBuilder().Raw(std::string(4, '\0')), &after), u"");
    EXPECT_TRUE(after) << "an empty text takes its four bytes only";
    EXPECT_EQ(ReadName(DumpBuilder().Raw(std::string("\x03\0\0\0abc", 7)), &after), u"abc");
    EXPECT_TRUE(after) << "seven bytes";
    EXPECT_EQ(ReadName(DumpBuilder().StringLength(2, "\xE9\x7F")),
              std::u16string({char16_t(0xFFE9), u'\x7F'}));
    EXPECT_EQ(ReadName(DumpBuilder().StringLength(2, std::string("\x80\0", 2))),
              std::u16string({char16_t(0xFF80), u'\0'}));
}

TEST(krDumpStringField, AReadReplacesTheTargetsTextWithoutTouchingAnotherHandleOnItsBlock)
{
    static const krTriggerClassFactory<SharedName> factory;
    for (const std::string& field : {std::string(4, '\0'), std::string("\x02\0\0\0xy", 6)})
    {
        MissionRig rig;
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, SharedName::ClassId).Raw(field).Int8(5).BasePart(0);
        const std::vector<int32_t> roots = rig.Load(dump.Bytes(), 1, {&factory});
        ASSERT_EQ(roots.size(), 1u);
        const SharedName* node = rig.Get<SharedName>(roots[0]);
        EXPECT_EQ(node->name.View(), field.size() == 4 ? u"" : u"xy") << "the earlier text is gone";
        EXPECT_EQ(node->after, 5);
        EXPECT_EQ(SharedText().View(), u"kept");
    }
}

TEST(krDumpStringField, WritingKeepsTheLowByteAndReversesOnlyTheCountInTheSwappedCopy)
{
    MissionRig rig;
    TestNote* note = rig.Add<TestNote>();
    const auto nameBytes = [&](const krString& name, bool swap)
    {
        note->name = name;
        const std::vector<uint8_t> bytes = rig.Save({note->GetEntityId()}, swap);
        // Header (19), root index and class id (8), then the field.
        return std::vector<uint8_t>(bytes.begin() + 27, bytes.begin() + 27 + 4 + int32_t(name.Length()));
    };
    EXPECT_EQ(nameBytes(krString(u"abc"), false), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(nameBytes(krString(u"abc"), true), (std::vector<uint8_t>{0, 0, 0, 3, 'a', 'b', 'c'}));
    EXPECT_EQ(nameBytes(krString(), true), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(nameBytes(krString(std::u16string{char16_t(0xFFE9), char16_t(0x0100), u'z'}), false),
              (std::vector<uint8_t>{3, 0, 0, 0, 0xE9, 0x00, 'z'}));

    // What a dump gave comes back byte for byte; a character above 255 comes
    // back as its low byte, the text as long as it was.
    note->name = krString(std::u16string{char16_t(0xFFE9), char16_t(0x0100), u'z'});
    MissionRig reader;
    const std::vector<int32_t> roots = reader.Load(rig.Save({note->GetEntityId()}));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(reader.Get<TestNote>(roots[0])->name.View(), (std::u16string{char16_t(0xFFE9), u'\0', u'z'}));
}

} // namespace
