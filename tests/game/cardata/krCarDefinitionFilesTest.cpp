/*
 * Checks how the catalogue fills a car entry from its model file plus two optional definition
 * files in the car's folder, Skins.XML and DamageObjects.XML. Each test makes a fresh
 * CatalogueRig, whose constructor and destructor empty the shared catalogue. Load writes the files
 * into the rig's in-memory file system and fetches the entry by name. The cases cover the
 * completion that runs when no file is given, where each element and attribute lands, and hostile
 * input that may cost at most one console line without stopping the completion.
 */
#include "game/camera/krCameraSettingsFile.h"
#include "tests/game/cardata/krCarCatalogueTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The car "Test" with a model file and these definition files.
krCarDescription& Load(CatalogueRig& rig, const std::string& skins, const std::string& damageObjects = {})
{
    // The model file is always written, but a definition file is written only for non-empty text,
    // so an empty argument means the file is absent rather than empty.
    krCarDescription model;
    carfile::FillDemoModel(model);
    model.Name = krString(u"Test");
    rig.files.Put(u"Vehicles\\Test.KRC", carfile::ModelFileBytes(model));
    if (!skins.empty()) rig.files.Put(u"Vehicles\\Test\\Skins.XML", skins);
    if (!damageObjects.empty()) rig.files.Put(u"Vehicles\\Test\\DamageObjects.XML", damageObjects);
    // The reference points into the shared catalogue, so it is only usable while the rig lives.
    return rig.Entry(u"Test");
}

TEST(CarDefinitionFiles, WithoutFilesTheCompletionGivesModelsASkinAndACamera)
{
    CatalogueRig rig;
    const krCarDescription& car = Load(rig, {});
    // With neither file present, the completion adds two chassis models named after the car's
    // folder, one default skin and one camera, and prints nothing.
    ASSERT_EQ(car.ChassisModels.size(), 2u);
    EXPECT_EQ(car.ChassisModels[0].FileName.View(), u"Vehicles\\Test\\Chassis1.KRM");
    EXPECT_EQ(car.ChassisModels[1].FileName.View(), u"Vehicles\\Test\\Chassis2.KRM");
    EXPECT_EQ(car.ChassisModels[1].MaxHP, 1.0f);
    ASSERT_EQ(car.Skins.size(), 1u);
    const krCarSkin& skin = car.Skins[0];
    EXPECT_EQ(skin.ShadowTexture.View(), u"CarShadow.KRT");
    EXPECT_EQ(skin.ShadowShader.View(), u"krCarShadow.KRS");
    EXPECT_EQ(skin.ShadowR, 0.0f);
    EXPECT_EQ(skin.ShadowA, 1.0f);
    EXPECT_EQ(skin.ScaleX, 2.26875f);
    EXPECT_EQ(skin.ScaleY, 2.2f);
    ASSERT_EQ(car.Cameras.size(), 1u);
    EXPECT_EQ(car.Cameras[0].EntityVisible, 1);
    EXPECT_EQ(car.HornSound.View(), u"Vehicles\\Horn.WAV");
    EXPECT_EQ(car.Image.View(), u"Missing.KRT");
    EXPECT_EQ(car.SoundRanges.GearSwitchMax, 250.0f);
    EXPECT_EQ(car.SpecialAction.Type, krSpecialActionNone);
    EXPECT_EQ(car.UniqueRamAction, krSpecialActionNone);
    EXPECT_TRUE(rig.console.Lines().empty());
}

TEST(CarDefinitionFiles, ElementsOfBothFilesReachTheirFields)
{
    CatalogueRig rig;
    krCamMode placed;
    placed.offset = {0.0f, 3.0f, 8.0f, 0.0f};
    WriteCameraSettingsFile(krString(u"Vehicles\\Test\\2.CAM"), placed);
    carfile::SettingsFile skins;
    // The attribute names come in mixed case: menur 255 becomes MenuR 1 and ShadowR 51 becomes
    // 0.2, both divided by 255, while scalex 1.5 becomes 3.
    skins.Add("skin", {{"menur", "255"}, {"shadowa", "0.5"}, {"scalex", "1.5"}, {"ShadowR", "51"}});
    skins.Add("ChassisModel", {{"FileName", "Models\\Body.KRM"}, {"MinHP", "0.5"}});
    // A CompatibleFileName is prefixed with the car's folder, giving Vehicles\\Test\\Chassis3.KRM,
    // whereas FileName is kept as written.
    skins.Add("ChassisModel", {{"CompatibleFileName", "Chassis3.KRM"}});
    // Add returns the file, so elements chain. The PartVariation's own Ref y is the first node and
    // each PartElement after it appends one, giving y, p and q.
    skins.Add("Part", {{"Name", "Spoiler"}}).Add("PartVariation", {{"Ref", "y"}});
    skins.Add("PartElement", {{"Ref", "p"}}).Add("PartElement", {{"Ref", "q"}});
    skins.Add("EngineSound", {{"Start0", "1"}, {"RPMStart0", "2"}, {"type", "3"}});
    // FOV0 is given as 90 degrees and is expected back as 1.5707964 radians.
    skins.Add("Camera", {{"FOV0", "90"}, {"FlatCam0", "1"}, {"BoostFOVMult1", "2"}}).Add("Camera");
    skins.Add("RamSettings", {{"RamForce", "10"}, {"RamRot", "2"}});
    skins.Add("Spin", {{"Speed", "4"}}).Add("Spin", {{"AxisMaxY", "2"}});
    // The two ChanceFirst values, 1 and 3, are divided by their sum of 4, so the weapons end with
    // 0.25 and 0.75.
    skins.Add("Weapon", {{"ChanceFirst", "1"}, {"ChanceMiddle", "0"}});
    skins.Add("Weapon", {{"ChanceFirst", "3"}, {"ChanceMiddle", "0"}});
    // Force 500 is stored negated as -500, and the name slip becomes krSpecialActionSlip.
    skins.Add("UniqueRam", {{"Force", "500"}, {"SpecialAction", "slip"}});
    // Delay is not taken as an action type, so Type stays krSpecialActionNone while Cost 2 is
    // still read.
    skins.Add("SpecialAction", {{"SpecialActionType", "Delay"}, {"Cost", "2"}});
    skins.Add("Slick", {{"SizeY", "2"}}).Add("ForwardRam", {{"DisableSteering", "1"}});
    skins.Add("ComboSettings", {{"ComboTimer", "4"}});
    skins.Add("Image", {{"Name", "Menu.KRT"}, {"HUD", "Hud.KRT"}, {"Hit", "Hit.KRT"}});
    skins.Add("FakeSteer", {{"Mult1", "0.5"}, {"FinalLerp", "0.25"}});
    skins.Add("CarSounds", {{"HornMax", "900"}}).Add("HornSound", {{"FileName", "Horn3.WAV"}});
    skins.Add("Crashing", {{"Rotations", "3"}, {"CrashSpeed", "120"}});
    skins.Add("Physics", {{"AirControl", "0.3"}, {"WheelPosScalar", "0.9"}});
    skins.Add("Ufo", {{"TTL", "6"}}).Add("JumpSettings", {{"JumpForce", "9"}});
    skins.Add("CarUniqueActionSettings", {{"UniqueType", "Ram"}, {"UniqueTimer", "2"}});
    skins.Add("Fart", {{"Anything", "1"}}).Add("Slip", {{"SlickMeshFile", "Oil.KRM"}});
    carfile::SettingsFile damage;
    // The damage file is read after the skins file. Its Skin adds a second skin, Late, and its
    // values replace the first file's, while RamRot, given only in the first file, survives.
    damage.Add("Skin", {{"Name", "Late"}}).Add("RamSettings", {{"RamForce", "20"}});
    damage.Add("ComboSettings", {{"ComboTimer", "5"}});
    const krCarDescription& car = Load(rig, skins.Text(), damage.Text());

    ASSERT_EQ(car.Skins.size(), 2u);
    EXPECT_EQ(car.Skins[0].MenuR, 1.0f);
    EXPECT_EQ(car.Skins[0].MenuG, 1.0f);
    EXPECT_EQ(car.Skins[0].ShadowR, 0.2f);
    EXPECT_EQ(car.Skins[0].ShadowA, 0.5f);
    EXPECT_EQ(car.Skins[0].ScaleX, 3.0f);
    EXPECT_EQ(car.Skins[1].Name.View(), u"Late");
    ASSERT_EQ(car.ChassisModels.size(), 2u);
    EXPECT_EQ(car.ChassisModels[0].FileName.View(), u"Models\\Body.KRM");
    EXPECT_EQ(car.ChassisModels[0].MinHP, 0.5f);
    EXPECT_EQ(car.ChassisModels[1].FileName.View(), u"Vehicles\\Test\\Chassis3.KRM");
    ASSERT_EQ(car.Parts.size(), 1u);
    ASSERT_EQ(car.Parts[0].Variations.size(), 1u);
    const std::vector<krString>& nodes = car.Parts[0].Variations[0].Nodes;
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].View(), u"y");
    EXPECT_EQ(nodes[2].View(), u"q");
    ASSERT_EQ(car.EngineSoundLayers.size(), 1u);
    EXPECT_EQ(car.EngineSoundLayers[0].RpmStart0, 2.0f);
    EXPECT_EQ(car.EngineSoundLayers[0].Type, 3);
    // Two cameras: 1.CAM is missing, 2.CAM places the second.
    ASSERT_EQ(car.Cameras.size(), 2u);
    EXPECT_EQ(rig.console.Count(u"Vehicles\\Test\\1.CAM is missing!"), 1);
    EXPECT_EQ(car.Cameras[1].offset.z, 8.0f);
    EXPECT_EQ(car.Cameras[0].Data[0].FOV, 1.5707964f);
    // The settings-file-only values are not the catalogue's.
    EXPECT_EQ(car.Cameras[0].Data[0].SkarCam, 0.0f);
    EXPECT_EQ(car.Cameras[0].Data[1].BoostFOVMult, 1.0f);
    // The second file's RamSettings and ComboSettings overwrite the first's.
    EXPECT_EQ(car.RamForce, 20.0f);
    EXPECT_EQ(car.RamRot, 2.0f);
    EXPECT_EQ(car.ComboTimer, 5.0f);
    EXPECT_EQ(car.SpinSpeed, 4.0f);
    EXPECT_EQ(car.SpinAxisMax.y, 2.0f);
    EXPECT_EQ(car.SpinAxisMax.x, 0.0f);
    ASSERT_EQ(car.Weapons.size(), 2u);
    EXPECT_EQ(car.Weapons[0].ChanceFirst, 0.25f);
    EXPECT_EQ(car.Weapons[1].ChanceFirst, 0.75f);
    EXPECT_EQ(car.Weapons[1].ChanceMiddle, 0.0f);
    EXPECT_EQ(car.UniqueRamForce, -500.0f);
    EXPECT_EQ(car.UniqueRamAction, krSpecialActionSlip);
    EXPECT_EQ(car.SpecialAction.Type, krSpecialActionNone);
    EXPECT_EQ(car.SpecialAction.Cost, 2);
    EXPECT_EQ(car.SlickSize.y, 2.0f);
    EXPECT_EQ(car.SlickSize.x, 0.0f);
    EXPECT_EQ(car.ForwardRamDisableSteering, 1.0f);
    EXPECT_EQ(car.Image.View(), u"Menu.KRT");
    EXPECT_EQ(car.HUDImage.View(), u"Hud.KRT");
    // Without a video device the hit image stays null.
    EXPECT_EQ(car.HitImage, nullptr);
    EXPECT_EQ(car.FakeSteer.Mult1, 0.5f);
    EXPECT_EQ(car.FakeSteer.FinalLerp, 0.25f);
    EXPECT_EQ(car.SoundRanges.HornMax, 900.0f);
    EXPECT_EQ(car.HornSound.View(), u"Horn3.WAV");
    EXPECT_EQ(car.CrashRotations, 3.0f);
    EXPECT_EQ(car.CrashSpeed, 120.0f);
    EXPECT_EQ(car.AirControl, 0.3f);
    EXPECT_EQ(car.WheelPosScalar, 0.9f);
    EXPECT_EQ(car.UfoTTL, 6.0f);
    EXPECT_EQ(car.JumpForce, 9.0f);
    EXPECT_EQ(car.UniqueType.View(), u"Ram");
    EXPECT_EQ(car.SlickMeshFile.View(), u"Oil.KRM");
}

TEST(CarDefinitionFiles, HostileFilesGiveAtMostOneLineAndTheCompletionStillRuns)
{
    carfile::SettingsFile good;
    good.Add("Skin", {{"Name", "Good"}});
    std::string junk;
    // A fixed formula makes these 300 bytes the same on every run.
    for (int i = 0; i < 300; ++i)
        junk += char((i * 53 + 7) & 0xFF);
    carfile::SettingsFile huge;
    huge.Add("Skin", {{"Name", std::string(1 << 20, 's')}});
    carfile::SettingsFile orphans;
    orphans.Add("PartElement", {{"Ref", "p"}});
    // Each case goes in as Skins.XML with the number of console lines it may cost. A single space
    // keeps the empty case from being skipped by Load, and the 1 MB attribute is expected to be
    // read with no line at all.
    const struct
    {
        const char* name;
        std::string text;
        int32_t lines;
    } cases[] = {
        {"malformed after good elements", carfile::TextThen(good, "<Skin Name=></Car>"), 1},
        {"empty", " ", 1},
        {"binary", junk, 1},
        {"an entity bomb", carfile::EntityBomb(), 1},
        {"a 1 MB attribute", huge.Text(), 0},
        {"PartElement before any Part", orphans.Text(), 1},
    };
    for (const auto& c : cases)
    {
        CatalogueRig rig;
        const krCarDescription& car = Load(rig, c.text);
        EXPECT_EQ(int32_t(rig.console.Lines().size()), c.lines) << c.name;
        // Whatever the file held, the completion still leaves a skin, two chassis models, one
        // camera and no parts, so the orphan PartElement attaches to nothing.
        EXPECT_FALSE(car.Skins.empty()) << c.name;
        EXPECT_EQ(car.ChassisModels.size(), 2u) << c.name;
        EXPECT_EQ(car.Cameras.size(), 1u) << c.name;
        EXPECT_TRUE(car.Parts.empty()) << c.name;
    }
}

} // namespace
