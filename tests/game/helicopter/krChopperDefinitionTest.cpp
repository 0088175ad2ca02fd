/*
 * Tests how helicopter definitions are found and built from the Choppers folder: name hashing, the
 * entry list and its lookups, camera elements and camera files, saving cameras, and hostile input.
 * The list is built by the first lookup that finds any entry and is reused after that, while a
 * lookup that finds none builds nothing and tries again next time. ChopperRig supplies the file
 * root, PutChopper and PutCamera to write folders, and Printed to count console lines.
 */
#include "game/helicopter/krChopperDefinition.h"
#include "tests/game/helicopter/krChopperTestRig.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

namespace
{

TEST(krChopperDefinition, NameIdsHashTheUtf16BytesCaseSensitively)
{
    // The expected values pin the hash of the UTF-16 bytes; "Bravo" and "bravo" differ, and an
    // empty name gives 0.
    EXPECT_EQ(ChopperNameId(krString(u"abc")), 0x37016CD1u);
    EXPECT_EQ(ChopperNameId(krString(u"Bravo")), 0x316C75E5u);
    EXPECT_EQ(ChopperNameId(krString(u"bravo")), 0x6F69A275u);
    EXPECT_EQ(ChopperNameId(krString()), 0u);
}

// The folder holds "Bravo", "alpha", a file "readme" and "notes.txt". The list keeps the three
// entries without an extension, with "alpha" before "Bravo", so the order is not plain code-unit
// order. Names are matched case-sensitively, and an unknown name falls back to the first entry
// without printing anything.
TEST(krChopperDefinition, TheListIsEveryEntryWithoutExtensionInOrderAndLookupsFallBackSilently)
{
    ChopperRig rig;
    rig.PutChopper("Bravo", "<P/>");
    rig.PutChopper("alpha", "<P><Camera/></P>");
    rig.files.Write("Choppers/readme", "not a helicopter");
    rig.files.Write("Choppers/notes.txt", "");

    // This lookup builds the list, and the later ChopperList returns the same storage, as the
    // pointer check shows.
    const krChopperDefinition* bravo = FindChopperDefinition(krString(u"Bravo"));
    const std::vector<krChopperDefinition>& list = ChopperList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].folder.View(), u"Choppers\\alpha");
    EXPECT_EQ(list[1].name.View(), u"Bravo");
    EXPECT_EQ(list[2].name.View(), u"readme");
    EXPECT_EQ(bravo, &list[1]);
    EXPECT_EQ(list[1].engineSound.View(), u"Choppers\\Bravo\\EngineBase.WAV");
    EXPECT_EQ(list[1].nameId, 0x316C75E5u);
    // A bare "<P/>" gets these seven default flight values.
    EXPECT_EQ(list[1].flightTuning,
              (std::array<float, 7>{0.0025f, 0.05f, 0.05f, 1600.0f, 3200.0f, 500.0f, 400.0f}));
    // A file is a helicopter without properties: one default camera.
    EXPECT_EQ(rig.Printed(u"Cannot find Choppers\\readme\\Properties.XML"), 1);
    ASSERT_EQ(list[2].cameras.size(), 1u);
    EXPECT_EQ(list[2].cameras[0].Data[0].FOV, 0.7853982f);
    // No element, one default camera, no file read for it.
    EXPECT_EQ(list[1].cameras.size(), 1u);
    EXPECT_EQ(rig.Printed(u"Choppers\\Bravo\\1.CAM"), 0);

    // Counts console lines before the fallback lookups and the deletion, so that the final check
    // proves none of them printed anything.
    const size_t lines = rig.files.console.lines.size();
    EXPECT_EQ(FindChopperDefinition(krString(u"bravo")), &list[0]);
    EXPECT_EQ(FindChopperDefinition(krString(u"Gunship")), &list[0]);
    // Built once: later lookups read nothing, even with the files gone.
    std::filesystem::remove_all(rig.files.Root() / "Choppers");
    EXPECT_EQ(FindChopperDefinition(krString(u"readme")), &list[2]);
    EXPECT_EQ(rig.files.console.lines.size(), lines);
}

// A missing or empty Choppers folder yields null and no console line; once a type appears, the
// next lookup builds a one-entry list.
TEST(krChopperDefinition, WithoutAnyTypeTheLookupIsNullAndTriesAgainLater)
{
    ChopperRig rig;
    EXPECT_EQ(FindChopperDefinition(krString(u"Heli")), nullptr);
    std::filesystem::create_directories(rig.files.Root() / "Choppers");
    EXPECT_EQ(FindChopperDefinition(krString(u"Heli")), nullptr);
    EXPECT_TRUE(rig.files.console.lines.empty());
    rig.PutChopper("Heli", "<P/>");
    ASSERT_NE(FindChopperDefinition(krString(u"Heli")), nullptr);
    EXPECT_EQ(ChopperList().size(), 1u);
}

// Camera elements count at any depth and in any letter case, in document order, and camera i reads
// file i+1 ".CAM". Angle keys are in degrees (90 gives 1.5707964). EntityVisible "2" reads as 1
// and "no" as 0. Keys that are not given keep their defaults, such as WorldYLerp 1. An unknown key
// is ignored.
TEST(krChopperDefinition, CameraElementsAtAnyDepthTakeTheirFileAndTheirKeys)
{
    ChopperRig rig;
    rig.PutChopper("Heli", R"(<P>
        <camera fov0="90" Vel0="36" EntityVisible="2" Attached="no" WorldLerp0="0.5" WorldYLerp1="0.25"
                MotionBlur0="3" RotLerp1="0.75" ShockLerp0="0.5" RotateLerp1="2" Unknown="9"/>
        <x><y><CAMERA RotLerp0="nan" TargetLerp0="1e40" PosShock1="abc" EntityVisible="no" Attached="1"/></y></x>
        <Camera FOV1="  45.5xyz" Vel1="-3.6"/>
    </P>)");
    rig.PutCamera("Choppers/Heli/1.CAM", 11.0f);
    rig.PutCamera("Choppers/Heli/3.CAM", 33.0f);

    const krChopperDefinition& heli = *FindChopperDefinition(krString(u"Heli"));
    ASSERT_EQ(heli.cameras.size(), 3u);
    const krCamMode& first = heli.cameras[0];
    EXPECT_EQ(first.offset.x, 11.0f);
    EXPECT_EQ(first.Data[0].FOV, 1.5707964f);
    // The exact bits are pinned for a Vel key; the third camera shows the scale, with -3.6
    // becoming -10.
    EXPECT_EQ(std::bit_cast<uint32_t>(first.Vel0), 0x42C7FFFFu);
    EXPECT_EQ(first.EntityVisible, 1);
    EXPECT_EQ(first.Attached, 0);
    EXPECT_EQ(first.Data[0].WorldLerp, 0.5f);
    EXPECT_EQ(first.Data[0].WorldYLerp, 1.0f);
    EXPECT_EQ(first.Data[1].WorldYLerp, 0.25f);
    EXPECT_EQ(first.Data[0].MotionBlur, 0.0f) << "entries after RotateLerp are not read";
    EXPECT_EQ(first.Data[1].RotLerp, 0.75f);
    EXPECT_EQ(first.Data[0].ShockLerp, 0.5f);
    EXPECT_EQ(first.Data[1].ShockLerp, 1.0f);
    EXPECT_EQ(first.Data[1].RotateLerp, 2.0f);
    EXPECT_EQ(rig.Printed(u"Camera.Data[1].WorldYLerp = 0.250000"), 1);

    // With no 2.CAM the second camera keeps a zero offset and the identity rotation, and a
    // missing-file line is printed.
    const krCamMode& second = heli.cameras[1];
    EXPECT_EQ(rig.Printed(u"Choppers\\Heli\\2.CAM is missing!"), 1);
    EXPECT_EQ(second.offset.x, 0.0f);
    EXPECT_EQ(second.rotation.w, 1.0f);
    // Text that is no finite number stores 0.
    EXPECT_EQ(second.Data[0].RotLerp, 0.0f);
    EXPECT_EQ(second.Data[0].TargetLerp, 0.0f);
    EXPECT_EQ(second.Data[1].PosShock, 0.0f);
    EXPECT_EQ(second.EntityVisible, 0);
    EXPECT_EQ(second.Attached, 1);

    // Leading spaces and trailing letters are tolerated, so "  45.5xyz" reads as 45.5 degrees.
    const krCamMode& third = heli.cameras[2];
    EXPECT_EQ(third.offset.x, 33.0f);
    EXPECT_FLOAT_EQ(third.Data[1].FOV, 45.5f * 0.017453292f);
    EXPECT_FLOAT_EQ(third.Vel1, -10.0f);
}

TEST(krChopperDefinition, TheSaveWritesTheFirstFourRecordsWithTheirCopies)
{
    struct Case
    {
        int records;
        int written;
    };
    for (const Case c : {Case{5, 4}, Case{2, 2}, Case{1, 1}})
    {
        ChopperRig rig;
        std::string properties = "<P>";
        for (int i = 0; i < c.records; ++i)
            properties += "<Camera/>";
        rig.PutChopper("Heli", (properties + "</P>").c_str());
        krChopperDefinition& heli = *FindChopperDefinition(krString(u"Heli"));
        for (size_t i = 0; i < heli.cameras.size(); ++i)
            heli.cameras[i].offset.x = float(i + 1);
        SaveChopperCameras(heli);
        for (int n = 1; n <= 5; ++n)
        {
            const std::string name = "Choppers/Heli/" + std::to_string(n) + ".CAM";
            const bool expected = n <= c.written;
            EXPECT_EQ(std::filesystem::exists(rig.files.Path(name)), expected) << c.records << " " << n;
            EXPECT_EQ(std::filesystem::exists(rig.files.Path(name + "Wii")), expected)
                << c.records << " " << n;
            if (!expected) continue;
            krCamMode read;
            ReadCameraSettingsFile(
                read, krString::FromUtf8(("Choppers\\Heli\\" + std::to_string(n) + ".CAM").c_str()), false);
            EXPECT_EQ(read.offset.x, float(n));
        }
    }
}

TEST(krChopperDefinition, HostilePropertiesAndCameraFilesEndInDefaultsAndALine)
{
    struct Case
    {
        const char* name;
        std::string properties;
        std::string camera; // 1.CAM, none when empty
        size_t cameras;
        const char16_t* line;
    };
    // Built with an explicit length of 7 because the header holds zero bytes, which a plain C
    // string would cut short.
    const std::string header("KR2\x04\x00\x00\x00", 7);
    std::string nested;
    for (int i = 0; i < 10000; ++i)
        nested += "<Camera>";
    // Empty and malformed properties, a file of 4 MiB plus one byte and 10000 nested elements are
    // each refused with one error line, keeping one camera, the two cameras read before the error,
    // or 256 cameras for the nested case. Camera files of 9, 10, 46 and 54 bytes are each reported
    // as missing.
    const std::vector<Case> cases = {
        {"empty", "", "", 1, u"Car reading error in Choppers\\Heli\\Properties.XML"},
        {"malformed", "<P><Camera/><Camera></P>", "", 2, u"Car reading error in"},
        {"4 MiB + 1", "<P>" + std::string((4 << 20) + 1 - 7, ' ') + "</P>", "", 1, u"Car reading error in"},
        {"deep", nested, "", 256, u"Car reading error in"},
        {"9-byte camera", "<Camera/>", header.substr(0, 7) + "ab", 1, u"1.CAM is missing!"},
        {"10-byte camera", "<Camera/>", header + "abc", 1, u"1.CAM is missing!"},
        {"46-byte camera", "<Camera/>", header + std::string(39, '\x01'), 1, u"1.CAM is missing!"},
        {"54-byte camera", "<Camera/>", header + std::string(47, '\x01'), 1, u"1.CAM is missing!"},
    };
    // Whatever the case, the first camera must still have a zero offset and the identity rotation.
    for (const Case& c : cases)
    {
        ChopperRig rig;
        rig.PutChopper("Heli", c.properties.c_str());
        if (!c.camera.empty()) rig.files.Write("Choppers/Heli/1.CAM", c.camera);
        const krChopperDefinition* heli = FindChopperDefinition(krString(u"Heli"));
        ASSERT_NE(heli, nullptr) << c.name;
        EXPECT_EQ(heli->cameras.size(), c.cameras) << c.name;
        EXPECT_EQ(heli->cameras[0].offset.x, 0.0f) << c.name;
        EXPECT_EQ(heli->cameras[0].rotation.w, 1.0f) << c.name;
        EXPECT_EQ(rig.Printed(c.line), 1) << c.name;
    }
}

} // namespace
