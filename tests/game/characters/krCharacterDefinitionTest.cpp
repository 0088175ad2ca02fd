// The character definition reader: the element table on the tests' smallest
// definition, the number conversions, the includes and the files and values
// no definition should have.
#include "game/characters/krCharacterDefinition.h"
#include "engine/mesh/krSkeleton.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/characters/CharacterWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>

namespace
{
// Fixture for the reader tests: every test starts from an in-memory file set holding the written
// character files, a skeleton built from the player's body path, and a sink that records each
// printed console line.
class CharacterDefinition : public ::testing::Test
{
protected:
    CharacterDefinition()
    {
        // The current joint axis is a global that outlives a reading (the second test relies on
        // this), so it is reset first so that no earlier test decides where an Angle or Limit
        // lands.
        ResetCurrentJointAxis();
        // The character files are written before the skeleton is built from its path on the next
        // line.
        characterfile::WriteCharacter(files);
        skeleton = std::make_unique<krSkeleton>(krString(u"Characters\\Player01\\Body.KRSK"), nullptr);
        // The sink is added to the global hub here and removed in the destructor, so the hub never
        // keeps the fixture's sink past the test.
        krConsoleHub::Global()->AddSink(&console);
    }
    ~CharacterDefinition() override { krConsoleHub::Global()->RemoveSink(&console); }

    // Reads the text as "Characters\Test.xml" into a fresh definition.
    const krCharacterDefinition& Read(const std::string& text, bool withSkeleton = true)
    {
        // Every call stores its text under the same path, so each Read replaces what the previous
        // one put there.
        files.Put(u"Characters\\Test.xml", text);
        // Both outputs start fresh, so no field from an earlier Read in the same test carries
        // over; only the global joint axis does.
        definition = krCharacterDefinition{};
        camera = krCamMode{};
        // Passing nullptr reads with no skeleton to look bones up in; the player folder is where
        // LocalFile includes resolve, as Bones.xml shows in the include test.
        krCharacterReading reading{definition,
                                   camera,
                                   withSkeleton ? skeleton.get() : nullptr,
                                   krString(u"Characters\\Player01"),
                                   {}};
        ReadCharacterFile(reading, krString(u"Characters\\Test.xml"));
        return definition;
    }
    // Matches a part of any recorded line, so a test can check a fragment of a longer message.
    bool Printed(std::u16string_view text) const
    {
        for (const auto& line : console.lines)
            if (line.find(text) != line.npos) return true;
        return false;
    }

    MemoryFileSystem files;
    std::unique_ptr<krSkeleton> skeleton;
    krCharacterDefinition definition;
    krCamMode camera;
    RecordingSink console;
};

TEST_F(CharacterDefinition, TheSmallestDefinitionSetsEveryField)
{
    const krCharacterDefinition& d = Read(characterfile::kMinimalDefinition);
    EXPECT_EQ(d.effectPrefix.View(), u"T");
    ASSERT_EQ(d.bones.size(), 3u);
    EXPECT_EQ(d.bones[0].bone, skeleton->FindBone(krString(u"pelvis")));
    EXPECT_EQ(d.bones[1].mass, 8.0f);
    EXPECT_EQ(d.bones[2].aeroMult, 0.0f) << "no AeroMult reads 0";
    ASSERT_EQ(d.joints.size(), 2u);
    // The first joint carries both the ball-socket and angular-motor flags as one bit set.
    EXPECT_EQ(d.joints[0].kinds, krRagdollBallSocket | krRagdollAngularMotor);
    EXPECT_EQ(d.joints[0].body1, 0);
    EXPECT_EQ(d.joints[0].body2, 1);
    EXPECT_EQ(d.joints[0].axes[0].cfm, 0.01f);
    EXPECT_EQ(d.joints[0].axes[0].friction, 5.0f);
    EXPECT_EQ(d.joints[0].axes[0].hiStop, 0.7853982f);
    EXPECT_EQ(d.joints[0].axes[0].stopErp, 0.8f);
    EXPECT_EQ(d.joints[1].kinds, krRagdollHinge);
    // Angle values are read in degrees and stored in radians: -30 times 0.017453292.
    EXPECT_EQ(d.joints[1].axes[0].loStop, -30.0f * 0.017453292f);
    EXPECT_EQ(d.launchForce.y, 1000.0f);
    EXPECT_EQ(d.launchVelocity.y, 500.0f);
    EXPECT_EQ(d.contactBounce, 0.1f);
    EXPECT_EQ(d.steerForceTimer, 4.5f);
    EXPECT_EQ(d.extraLaunchCount, 3);
    EXPECT_EQ(d.extraForce, 600.0f);
    // Compared bit for bit, because the expected value is the reader's float quotient, not a
    // literal that would round the same way.
    EXPECT_EQ(std::bit_cast<uint32_t>(camera.Vel0), 0x42C7FFFFu) << "36 divided by 0.36";
    EXPECT_EQ(camera.Data[1].FOV, 1.5707964f);
    EXPECT_EQ(camera.Data[0].WorldLerp, 0.5f);
    EXPECT_EQ(camera.Data[0].WorldYLerp, 0.5f);
    EXPECT_EQ(camera.EntityVisible, 0);
    // A well-formed definition prints nothing.
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(CharacterDefinition, ConversionsAndTheSharedJointAxis)
{
    const krCharacterDefinition& d = Read(
        R"(<c><Bone Name="Pelvis" Mass="1"/><Bone Name="Spine" Mass="1"/><Joint Body1="Spine" Body2="Pelvis"/>)"
        R"(<Joint Body1="Pelvis" Body2="Spine"/><HingeJoint Axis="1"/><UniversalJoint Axis0="2" Axis1="0"/>)"
        R"(<Hinge2 CFM="0.1"/><Angle Min="-90" Max="45"/><Joint Body1="Pelvis" Body2="Spine"/>)"
        R"(<Limit ERP="0.8"/><camera vel1="3.6" worldylerp0="0.2" worldlerp0="0.5" worldlerp1="0.3")"
        R"( WorldYLerp1="0.7"/></c>)");
    ASSERT_EQ(d.joints.size(), 3u);
    // Body1 "Spine" gives 1, the position of Spine's Bone element in this file.
    EXPECT_EQ(d.joints[0].body1, 1);
    const krRagdollJoint& hinge = d.joints[1];
    // HingeJoint and UniversalJoint both change the Joint before them, and their kind flags
    // combine on that one joint.
    EXPECT_EQ(hinge.kinds, krRagdollHinge | krRagdollUniversal);
    EXPECT_EQ(hinge.axisIndex, (std::array<int32_t, 3>{2, 0, 2}));
    // Hinge2 writes its CFM to axis 1 and makes axis 1 the current axis for the elements after it.
    EXPECT_EQ(hinge.axes[1].cfm, 0.1f);
    // The Angle lands on the axis Hinge2 chose: -90 times 0.017453292 gives -1.5707964.
    EXPECT_EQ(hinge.axes[1].loStop, -1.5707964f);
    EXPECT_EQ(d.joints[2].axes[1].stopErp, 0.8f) << "Limit stays on the axis Hinge2 chose";
    // vel1 3.6 reads as 10, the same division by 0.36 the first test checks on Vel0.
    EXPECT_EQ(camera.Vel1, 10.0f);
    // Data[0] ends with 0.5, the worldlerp0 value, not the 0.2 given by worldylerp0 before it.
    EXPECT_EQ(camera.Data[0].WorldYLerp, 0.5f);
    EXPECT_EQ(camera.Data[1].WorldYLerp, 0.7f);
    // The axis Hinge2 chose is still current after the reading ends.
    EXPECT_EQ(CurrentJointAxis(), 1);
    // The next character's first Angle still goes to axis 1.
    const krCharacterDefinition& next = Read(
        R"(<c><Bone Name="Head" Mass="1"/><Bone Name="Spine" Mass="1"/><Joint Body1="Head" Body2="Spine"/>)"
        R"(<Angle Max="90"/></c>)");
    // No Hinge2 appears in this file, yet the Max of 90 goes to axis 1 as 1.5707964.
    EXPECT_EQ(next.joints[0].axes[1].hiStop, 1.5707964f);
}

TEST_F(CharacterDefinition, IncludesReadIntoTheSameDefinitionAndNeverLoop)
{
    // LocalFile resolves against the player folder, while File resolves against Characters.
    files.Put(u"Characters\\Player01\\Bones.xml", R"(<b><Bone Name="Pelvis" Mass="2"/></b>)");
    // Shared.xml breaks right after its first Bone.
    files.Put(u"Characters\\Shared.xml", R"(<s><Bone Name="Spine" Mass="3"/><Bone</s>)");
    files.Put(u"Characters\\Self.xml", R"(<s><File Name="Self.xml"/><Bone Name="Head" Mass="4"/></s>)");
    // Deep0 to Deep8 each include the next one and add a Head bone; no Deep9 is ever stored.
    for (int i = 0; i < 9; ++i)
        files.Put(u"Characters\\Deep" + std::u16string(1, char16_t(u'0' + i)) + u".xml",
                  "<d><File Name=\"Deep" + std::to_string(i + 1) + ".xml\"/><Bone Name=\"Head\"/></d>");
    const krCharacterDefinition& d =
        Read(R"(<c><LocalFile Name="Bones.xml" Name2="x"/><File Name="Shared.xml"/>)"
             R"(<File Name="Missing.xml"/><File Name="Self.xml"/></c>)");
    // Three bones: Pelvis from Bones.xml, Spine from Shared.xml, and Head from Self.xml, whose
    // include of itself is refused while the rest of it is read.
    ASSERT_EQ(d.bones.size(), 3u);
    EXPECT_EQ(d.bones[0].mass, 2.0f);
    EXPECT_EQ(d.bones[1].mass, 3.0f) << "what the broken include read before its fault stays";
    EXPECT_TRUE(Printed(u"Character reading error in Characters\\Shared.xml"));
    // A missing include is skipped without a line.
    EXPECT_FALSE(Printed(u"Missing"));
    EXPECT_TRUE(Printed(u"Characters\\Self.xml includes itself"));

    console.lines.clear();
    const krCharacterDefinition& deep = Read(R"(<c><File Name="Deep0.xml"/></c>)");
    // Deep0 to Deep6 add a bone each; Deep7 is refused.
    EXPECT_EQ(deep.bones.size(), 7u) << "the test file and seven includes below it";
    EXPECT_TRUE(Printed(u"Characters\\Deep7.xml is nested too deep"));
}

// Two includes a level for 28 levels: a walk bounded by its depth alone
// would read hundreds of files and refuse the same ones hundreds of times.
TEST_F(CharacterDefinition, IncludesThatFanOutReadABoundedWalkAndRefuseEachFileOnce)
{
    // Element 0 is the root text and each later element is an include, stored under IncludePath of
    // its index.
    const std::vector<std::string> fanOut = characterfile::FanOutDefinition(28);
    for (size_t i = 1; i < fanOut.size(); ++i)
        files.Put(characterfile::IncludePath(i), fanOut[i]);
    const krCharacterDefinition& d = Read(fanOut[0]);
    // A bone from each file read.
    EXPECT_EQ(d.bones.size(), size_t(kMaxCharacterFilesRead));
    EXPECT_TRUE(Printed(u"is nested too deep"));
    EXPECT_TRUE(Printed(u"past the 64 files a definition may read"));
    // Sorting a copy puts any repeated line next to its twin for adjacent_find.
    std::vector<std::u16string> lines = console.lines;
    std::ranges::sort(lines);
    EXPECT_EQ(std::ranges::adjacent_find(lines), lines.end()) << "a refused file reported twice";
    // No more lines than files, so each file is reported at most once.
    EXPECT_LE(lines.size(), fanOut.size());
}

// A file may name any number of includes past the depth or the files a
// definition may read: each reading says how many in a line or two.
TEST_F(CharacterDefinition, IncludesPastTheBoundsAreCountedInALineForEachReading)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> files;
        size_t bones;
        const char16_t* count;
    };
    // Each case has a root text and its include texts, the bones expected, and the count line a
    // reading must print.
    const Case cases[] = {
        {"past the files read", characterfile::IncludeFloodDefinition(63, 3000), 63,
         u"Characters\\Test.xml: 3000 includes are past the 64 files a definition may read"},
        {"nested too deep", characterfile::NestedFloodDefinition(7, 3000), 7,
         u"Characters\\Test.xml: 2999 more includes are nested too deep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (size_t i = 1; i < c.files.size(); ++i)
            files.Put(characterfile::IncludePath(i), c.files[i]);
        console.lines.clear();
        // The lines are not cleared between the two readings, so the bound grows by two lines for
        // each reading, and a second reading of the same files adds no more than the first did.
        for (size_t reading = 1; reading <= 2; ++reading)
        {
            EXPECT_EQ(Read(c.files[0]).bones.size(), c.bones);
            EXPECT_LE(console.lines.size(), 2 * reading);
        }
        EXPECT_TRUE(Printed(c.count));
    }
}

TEST_F(CharacterDefinition, HostileDefinitionsAreReadSafely)
{
    struct Case
    {
        const char* name;
        std::string text;
        size_t bones;
        size_t usableJoints;
        const char16_t* line;
    };
    // The four tag bytes plus the padding make a file of exactly kMaxCharacterFileBytes, which
    // reads with no line; one byte more fails.
    const std::string tooLarge = "<c>" + std::string(size_t(kMaxCharacterFileBytes) - 7, ' ') + "</c>";
    std::string manyBones = "<c>";
    for (int i = 0; i < 300; ++i)
        manyBones += R"(<Bone Name="Head" Mass="1"/>)";
    manyBones += "</c>";
    // A null line means the reading must print nothing at all.
    const Case cases[] = {
        {"empty", "", 0, 0, u"Character reading error"},
        {"malformed", R"(<c><Bone Name="Pelvis" Mass="1"/><Bone Name="Spine" Mass="1"/><Joint)", 2, 0,
         u"Character reading error"},
        {"exactly 4 MiB", tooLarge, 0, 0, nullptr},
        {"4 MiB + 1", tooLarge + " ", 0, 0, u"Character reading error"},
        {"300 bones", manyBones, kMaxRagdollBones, 0, u"more than 256 bones"},
        {"nan mass", R"(<c><Bone Name="Pelvis" Mass="nan"/></c>)", 1, 0, u"no usable mass"},
        {"1e40 mass", R"(<c><Bone Name="Pelvis" Mass="1e40"/></c>)", 1, 0, u"no usable mass"},
        {"hex mass", R"(<c><Bone Name="Pelvis" Mass="0x10"/></c>)", 1, 0, u"no usable mass"},
        {"unknown bone", R"(<c><Bone Name="Tail" Mass="1"/><Joint Body1="Tail" Body2="Tail"/></c>)", 1, 0,
         u"Tail is not in the skeleton"},
        {"Body1 = Body2", R"(<c><Bone Name="Head" Mass="1"/><Joint Body1="Head" Body2="Head"/></c>)", 1, 0,
         u"joins a body to itself"},
        {"axis 3",
         R"(<c><Bone Name="Head"/><Bone Name="Spine"/><Joint Body1="Head" Body2="Spine"/>)"
         R"(<HingeJoint Axis="3"/><UniversalJoint Axis1="-1"/></c>)",
         2, 1, u"axis 3 is not 0, 1 or 2"},
    };
    for (const Case& c : cases)
    {
        console.lines.clear();
        const krCharacterDefinition& d = Read(c.text);
        EXPECT_EQ(d.bones.size(), c.bones) << c.name;
        size_t usable = 0;
        for (const krRagdollJoint& joint : d.joints)
        {
            // A joint counts as usable only when checked against the bones this reading kept.
            usable += joint.IsUsable(d.bones) ? 1 : 0;
            // Every axis index stays within 0 to 2, even after Axis 3 or Axis1 -1.
            for (const int32_t axis : joint.axisIndex)
                EXPECT_TRUE(axis >= 0 && axis <= 2) << c.name;
        }
        EXPECT_EQ(usable, c.usableJoints) << c.name;
        // A bone whose Mass is refused (nan, 1e40, hex) still stays, with a finite positive mass.
        for (const krRagdollBone& bone : d.bones)
            EXPECT_TRUE(std::isfinite(bone.mass) && bone.mass > 0.0f) << c.name;
        if (c.line)
        {
            EXPECT_TRUE(Printed(c.line)) << c.name;
        }
        if (!c.line)
        {
            EXPECT_TRUE(console.lines.empty()) << c.name;
        }
    }
    // "1,5" reads as far as the C library's number goes.
    EXPECT_EQ(Read(R"(<c><Bone Name="Head" Mass="1,5"/><LaunchForce Default="2,5"/></c>)").launchForce.y,
              2.0f);
    // Without a skeleton no bone is found, and nothing can be joined.
    const krCharacterDefinition& bare = Read(characterfile::kMinimalDefinition, false);
    // Without a skeleton each Bone element is still kept.
    EXPECT_EQ(bare.bones.size(), 3u);
    // No bone was found in a skeleton, so none of the joints can be used.
    for (const krRagdollJoint& joint : bare.joints)
        EXPECT_FALSE(joint.IsUsable(bare.bones));
}
} // namespace
