// Damaged level files, one table: every one is refused with one console line
// that names the file, and nothing is made of it.
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krTrackImage.h"
#include "tests/game/level/krLevelTestSupport.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{

struct HostileCase
{
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> PatchFloat(std::vector<uint8_t> bytes, size_t offset, float value)
{
    int32_t word = 0;
    std::memcpy(&word, &value, 4);
    return levelfile::PatchInt32(std::move(bytes), offset, word);
}

void AddPatches(std::vector<HostileCase>& cases, const std::string& level, const levelfile::LevelFile& file)
{
    using levelfile::FieldKind;
    using levelfile::PatchInt32;
    for (const levelfile::Field& field : file.fields)
    {
        const std::string name = level + " " + field.name + " at " + std::to_string(field.offset);
        switch (field.kind)
        {
        case FieldKind::Count:
            cases.push_back({name + " = -1", PatchInt32(file.bytes, field.offset, -1)});
            cases.push_back({name + " = 0x7FFFFFFF", PatchInt32(file.bytes, field.offset, 0x7FFFFFFF)});
            break;
        case FieldKind::Index:
            cases.push_back({name + " one past", PatchInt32(file.bytes, field.offset, field.end)});
            break;
        case FieldKind::Parent:
            cases.push_back({name + " own index", PatchInt32(file.bytes, field.offset, field.end)});
            cases.push_back({name + " = -2", PatchInt32(file.bytes, field.offset, -2)});
            break;
        case FieldKind::LevelSize:
        {
            int32_t size = 0;
            std::memcpy(&size, &file.bytes[field.offset], 4);
            cases.push_back({name + " a byte over", PatchInt32(file.bytes, field.offset, size + 1)});
            cases.push_back({name + " a byte under", PatchInt32(file.bytes, field.offset, size - 1)});
            break;
        }
        }
    }
}

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    const levelfile::LevelFile demo = levelfile::WriteLevel(levelfile::DemoLevel());
    const levelfile::LevelFile all = levelfile::WriteLevel(levelfile::AllSectionsLevel());
    AddPatches(cases, "all sections", all);

    // The world box: centre at 4, half extents at 20.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (size_t component = 0; component < 3; ++component)
    {
        cases.push_back({"world box centre NaN", PatchFloat(demo.bytes, 4 + 4 * component, nan)});
        cases.push_back({"world box half extent NaN", PatchFloat(demo.bytes, 20 + 4 * component, nan)});
        cases.push_back(
            {"world box half extent negative", PatchFloat(demo.bytes, 20 + 4 * component, -1.0f)});
        cases.push_back({"world box centre infinite", PatchFloat(demo.bytes, 4 + 4 * component, infinity)});
    }
    // The graphs: besides the counts of -1 and 0x7FFFFFFF and the links one
    // past the end above, links to -1 and nodes that claim 1,000 links.
    for (const levelfile::Field& field : all.fields)
    {
        const bool link = field.name.find(" link ") != std::string::npos;
        const bool links =
            field.name.size() > 6 && field.name.compare(field.name.size() - 6, 6, " links") == 0;
        if (field.kind == levelfile::FieldKind::Index && link)
            cases.push_back({field.name + " = -1", levelfile::PatchInt32(all.bytes, field.offset, -1)});
        if (field.kind == levelfile::FieldKind::Count && links)
            cases.push_back({field.name + " = 1000", levelfile::PatchInt32(all.bytes, field.offset, 1000)});
    }
    // Foliage maps whose byte count overflows 32 bits, and 64.
    for (const levelfile::Field& field : all.fields)
        if (field.name == "foliage width")
            for (int32_t side : {0x10000, 0x7FFFFFFF})
            {
                std::vector<uint8_t> bytes = levelfile::PatchInt32(all.bytes, field.offset, side);
                cases.push_back(
                    {"foliage map overflowing", levelfile::PatchInt32(bytes, field.offset + 4, side)});
            }
    // A side of a million cells, and 40 bits in use (after width, height,
    // byte count, height mask and levels).
    for (const levelfile::Field& field : all.fields)
        if (field.name == "foliage width")
        {
            cases.push_back({"foliage width 10^6", levelfile::PatchInt32(all.bytes, field.offset, 1000000)});
            cases.push_back(
                {"foliage 40 bits in use", levelfile::PatchInt32(all.bytes, field.offset + 20, 40)});
        }
    return cases;
}

// The file is refused with one line; the name is made only for a failure's message.
template <typename Name> void ExpectRefusedWithOneLine(std::vector<uint8_t> bytes, const Name& name)
{
    ConsoleCapture console;
    EXPECT_FALSE(ReadLevelBytes(std::move(bytes))) << name();
    ASSERT_EQ(console.Lines().size(), 1u) << name();
    EXPECT_EQ(console.Count(u"Maps\\Test.KRW: broken level file, section "), 1) << name();
}

TEST(krLevelHostile, EveryDamagedFileIsRefusedWithOneLine)
{
    const std::vector<HostileCase> cases = HostileCases();
    const levelfile::LevelFile demo = levelfile::WriteLevel(levelfile::DemoLevel());
    const levelfile::LevelFile all = levelfile::WriteLevel(levelfile::AllSectionsLevel());
    ASSERT_GT(demo.bytes.size() + all.bytes.size() + cases.size(), 1000u);
    // The all-sections level has a field of every kind to damage.
    for (levelfile::FieldKind kind : {levelfile::FieldKind::Count, levelfile::FieldKind::Index,
                                      levelfile::FieldKind::Parent, levelfile::FieldKind::LevelSize})
        EXPECT_TRUE(std::any_of(all.fields.begin(), all.fields.end(),
                                [kind](const levelfile::Field& field) { return field.kind == kind; }));
    const auto netRows = std::count_if(cases.begin(), cases.end(),
                                       [](const HostileCase& hostile)
                                       { return hostile.name.find("car net") != std::string::npos; });
    EXPECT_GE(netRows, 16) << "counts, link counts and links of both car nets";
    // Every truncation of both levels, made one at a time: all of them at once would hold
    // the square of a level's size.
    for (const std::pair<const char*, const levelfile::LevelFile*>& level :
         {std::pair{"demo", &demo}, std::pair{"all sections", &all}})
        for (size_t size = 0; size < level.second->bytes.size(); ++size)
        {
            const std::vector<uint8_t>& whole = level.second->bytes;
            ExpectRefusedWithOneLine(
                std::vector<uint8_t>(whole.begin(), whole.begin() + ptrdiff_t(size)),
                [&] { return std::string(level.first) + " cut to " + std::to_string(size); });
            if (HasFatalFailure()) return;
        }
    for (const HostileCase& hostile : cases)
    {
        ExpectRefusedWithOneLine(hostile.bytes, [&] { return hostile.name; });
        if (HasFatalFailure()) return;
    }
}

// Nets that are well formed but odd are read, and the nets built from them
// answer their searches and paint their image without harm: a node with
// 1,008 links, positions that are no numbers or infinite.
TEST(krLevelHostile, OddNetsAreReadAndBuiltSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    krLevelData level = levelfile::NetLevel(levelfile::NetShape::Star);
    for (int32_t i = 0; i < 1000; ++i)
        level.aiNet[0].links.push_back(1 + i % 8);
    level.trafficNet = level.aiNet;
    level.aiNet[3].position = {nan, 0.0f, nan};
    level.trafficNet[2].position.x = infinity;
    ConsoleCapture console;
    const std::unique_ptr<krLevelData> read = ReadLevelBytes(levelfile::WriteLevel(level).bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(console.Lines().empty());

    krCarNet ai(read->worldBox, nullptr);
    ai.Load(read->aiNet);
    ai.CutLinks(krCarNet::kMostCarNetLinks);
    EXPECT_EQ(ai.Nodes[0].Links.size(), 5u);
    krCarNet traffic(read->worldBox, nullptr);
    traffic.Load(read->trafficNet);
    EXPECT_EQ(traffic.Nodes[0].Links.size(), 1008u);
    for (krCarNet* net : {&ai, &traffic})
    {
        EXPECT_EQ(net->FindNearestNode({49.0f, 0.0f, 0.0f}), 8);
        EXPECT_EQ(net->FindNearestEnabledNode({nan, nan, nan}), 0);
        const krNetNode* from = nullptr;
        const krNetNode* to = nullptr;
        const float t = net->FindNearestSegment({1.0f, 0.0f, 0.0f}, from, to);
        EXPECT_TRUE(t >= 0.0f && t <= 1.0f);
        EXPECT_NE(net->Nodes[0].GetLinkTowards({1.0f, 0.0f, 0.0f}), nullptr);
        const krTrackImage image = krPaintTrackImage(*net);
        EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
    }
}

TEST(krLevelHostile, TheLineNamesTheSectionAndTheFieldsOffset)
{
    const levelfile::LevelFile all = levelfile::WriteLevel(levelfile::AllSectionsLevel());
    int checked = 0;
    for (const levelfile::Field& field : all.fields)
    {
        if (field.name != "node 2 parent" && field.name != "decoration net link 0") continue;
        ++checked;
        krLevelReadFailure failure;
        ConsoleCapture console;
        EXPECT_FALSE(ReadLevelBytes(levelfile::PatchInt32(all.bytes, field.offset, field.end), &failure));
        EXPECT_EQ(failure.offset, int32_t(field.offset)) << field.name;
        const std::string section = field.name.rfind("node", 0) == 0 ? "nodes" : "decoration net";
        EXPECT_EQ(failure.section, section);
        const std::u16string offset(krString::Format(u"at offset %d", int32_t(field.offset)).View());
        EXPECT_EQ(console.Count(offset), 1);
    }
    EXPECT_EQ(checked, 5); // the node's parent and the first link of each of the four nodes
}

} // namespace
