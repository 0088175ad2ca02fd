// Seeds of MissionDumpFuzz: missions of the game's mission writer (one per
// node kind, the demo's, the cars' and linked graphs, the race's), and the
// dump builder's older and damaged dumps.
#include "fuzz/game/missions/RaceDumpSeeds.h"
#include "fuzz/game/missions/RushDumpSeeds.h"
#include "fuzz/support/SeedFolder.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/actions/krCreateFastLight.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krEndGame.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krLightingSettings.h"
#include "game/missions/actions/krLoadSky.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/missions/actions/krScreenImage.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/events/krCreateHUD.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "game/missions/events/krEntityEventNodes.h"
#include "game/missions/events/krScriptLink.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/logic/krCompareTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krVolumeTrigger.h"
#include "tools/mission/CarMission.h"
#include "tools/mission/DriverMission.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/EventNodeRecords.h"
#include "tools/mission/MissionWriter.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    // Every seed goes to MissionDumpFuzz. It reads each seed as the pre-read and as the level
    // load, and writes and rereads the accepted ones, so a seed here exercises both refusal and
    // the round trip.
    const fuzz::SeedFolder seeds(argc, argv);
    // Complete missions from the mission writer come first; after them come single records built
    // by hand with DumpBuilder.
    seeds.Add("demo", mission::DemoMission());
    seeds.Add("level", mission::LevelMission({}, 3, 2));
    seeds.Add("logic", mission::LogicMission());
    seeds.Add("screen", mission::ScreenMission());
    seeds.Add("events", mission::EventMission());
    // One seed for each entry of KindMissions, named after its kind.
    for (const auto& [kind, bytes] : mission::KindMissions())
        seeds.Add("kind " + kind, bytes);
    const std::vector<uint8_t> linked = mission::LinkedMission();
    seeds.Add("linked", linked);
    // The linked mission cut at 9, 18 and 30 and at one less than its own size, so its data ends
    // at several depths.
    for (const size_t cut : {size_t(9), size_t(18), size_t(30), linked.size() - 1})
        seeds.Add("linked cut at " + std::to_string(cut), mission::Cut(linked, cut));

    using mission::DumpBuilder;
    // object is a plain dummy trigger that the damaged dumps at the end reuse.
    const int32_t object = krDummyTrigger::ClassId;
    const int32_t key = krKeyTrigger::ClassId;
    // A key trigger at version 12 with four ints, then a dummy trigger, object 1, whose part ends
    // with a reference back to object 0.
    seeds.Add("key at version 12", DumpBuilder()
                                       .Header(12, 1)
                                       .NewObject(0, key)
                                       .Int32(2)
                                       .Int32(2)
                                       .Int32(30)
                                       .Int32(31)
                                       .BasePart(1)
                                       .NewObject(1, object)
                                       .BasePart(1)
                                       .Reference(0)
                                       .Bytes());
    seeds.Add("cars", mission::CarMission());
    // One car record at each listed version; CarRecord is given the same version as the header.
    for (const int32_t version : {0, 2, 3, 8, 11, 26, 28, 30, 59, 60, 61, 79, 80, 86})
        seeds.Add(
            "car at version " + std::to_string(version),
            mission::CarRecord(DumpBuilder().Header(version, 1).NewObject(0, krCreateCar::ClassId), version)
                .BasePart(0)
                .Bytes());
    // Each version is seeded twice, once built plainly and once with DumpBuilder(swap) set, and
    // the second is named swapped.
    for (const int32_t version : {57, 58, 62, 63, 83, 84, 86})
        for (const bool swap : {false, true})
            seeds.Add(
                "lighting settings at version " + std::to_string(version) + (swap ? " swapped" : ""),
                mission::LightingSettingsRecord(
                    DumpBuilder(swap).Header(version, 1).NewObject(0, krLightingSettings::ClassId), version)
                    .BasePart(0)
                    .Bytes());
    // Fast lights are seeded the same way: eight versions, each plain and swapped, give sixteen
    // seeds.
    for (const int32_t version : {50, 53, 54, 55, 56, 79, 80, 86})
        for (const bool swap : {false, true})
            seeds.Add(
                "create light at version " + std::to_string(version) + (swap ? " swapped" : ""),
                mission::CreateFastLightRecord(
                    DumpBuilder(swap).Header(version, 1).NewObject(0, krCreateFastLight::ClassId), version)
                    .BasePart(0)
                    .Bytes());
    // Helicopter records at six versions, none of them swapped.
    for (const int32_t version : {45, 55, 62, 65, 70, 86})
        seeds.Add("helicopter at version " + std::to_string(version),
                  mission::ChopperRecord(
                      DumpBuilder().Header(version, 1).NewObject(0, krCreateChopper::ClassId), version)
                      .BasePart(0)
                      .Bytes());
    // Sky records at seven versions, from 40 to 86.
    for (const int32_t version : {40, 41, 46, 47, 72, 73, 86})
        seeds.Add(
            "sky at version " + std::to_string(version),
            mission::SkyRecord(DumpBuilder().Header(version, 1).NewObject(0, krLoadSky::ClassId), version)
                .BasePart(0)
                .Bytes());
    // StringLength gives the sky's name a length field of 0x7FFFFFFF while only Demo follows, and
    // the dump ends there with no base part.
    seeds.Add("sky with a huge name", DumpBuilder()
                                          .Header(86, 1)
                                          .NewObject(0, krLoadSky::ClassId)
                                          .StringLength(0x7FFFFFFF, "Demo")
                                          .Bytes());
    // The last string claims length 40 but carries only Ra, and nothing follows it, so the read
    // runs out inside that string.
    seeds.Add("sky cut in its weather block", DumpBuilder()
                                                  .Header(86, 1)
                                                  .NewObject(0, krLoadSky::ClassId)
                                                  .String(u"Demo")
                                                  .Float(0.0f)
                                                  .Int8(1)
                                                  .StringLength(40, "Ra")
                                                  .Bytes());
    // Spawners with and without the Lights byte, byte-reversed, and with
    // reference counts that lie.
    for (const bool traffic : {true, false})
    {
        const int32_t kind = traffic ? krSpawnTraffic::ClassId : krSpawnPedestrians::ClassId;
        const std::string name = traffic ? "traffic spawner" : "pedestrian spawner";
        // Versions 69, 70 and 86, each plain and swapped, with 2 as the last SpawnerRecord
        // argument, the reference count.
        for (const int32_t version : {69, 70, 86})
            for (const bool swap : {false, true})
                seeds.Add(name + " at version " + std::to_string(version) + (swap ? " swapped" : ""),
                          mission::SpawnerRecord(DumpBuilder(swap).Header(version, 1).NewObject(0, kind),
                                                 version, traffic, 2)
                              .BasePart(0)
                              .Bytes());
        // The same record at 86 with the count set to -1 or 0x7FFFFFFF. The outer loop runs for
        // traffic and then for pedestrians, giving 2 × (6 + 2) = 16 spawner seeds.
        for (const int32_t count : {-1, 0x7FFFFFFF})
            seeds.Add(
                name + " with " + std::to_string(count) + " references",
                mission::SpawnerRecord(DumpBuilder().Header(86, 1).NewObject(0, kind), 86, traffic, count)
                    .BasePart(0)
                    .Bytes());
    }
    // Scripted cameras before and after each change of their record; from 43 on
    // with samples that see the camera itself, then ones that see nothing there
    // and a sample record whose count lies.
    const int32_t camera = krCreateCamera::ClassId;
    // Camera records at six versions; the last CameraRecord argument is a list holding the single
    // value 0x10000.
    for (const int32_t version : {35, 38, 40, 43, 79, 86})
        seeds.Add("scripted camera at version " + std::to_string(version),
                  mission::CameraRecord(DumpBuilder().Header(version, 1).NewObject(0, camera), version, 1,
                                        {0x10000})
                      .BasePart(0)
                      .Bytes());
    // The same record at 86 with the list {0x7777, -1} in its place.
    seeds.Add("scripted camera seeing nothing there",
              mission::CameraRecord(DumpBuilder().Header(86, 1).NewObject(0, camera), 86, 1, {0x7777, -1})
                  .BasePart(0)
                  .Bytes());
    // The header says 86 but CameraRecord builds its fields for 42, and an Int32 of 0x7FFFFFFF
    // follows before the base part.
    seeds.Add("scripted camera with a lying sample count",
              mission::CameraRecord(DumpBuilder().Header(86, 1).NewObject(0, camera), 42, 1)
                  .Int32(0x7FFFFFFF)
                  .BasePart(0)
                  .Bytes());
    // A start trigger at 35 written field by field: two bytes, two zero ints, two empty strings, a
    // byte, four ints and the string Van.
    seeds.Add("start at version 35", DumpBuilder()
                                         .Header(35, 1)
                                         .NewObject(0, krStartTrigger::ClassId)
                                         .Int8(0)
                                         .Int8(0)
                                         .Int32(0)
                                         .Int32(0)
                                         .String(u"")
                                         .String(u"")
                                         .Int8(1)
                                         .Int32(1)
                                         .Int32(0)
                                         .Int32(0)
                                         .Int32(1)
                                         .String(u"Van")
                                         .BasePart(0)
                                         .Bytes());
    // A target at 14: three floats and one null reference.
    seeds.Add("target at version 14", DumpBuilder()
                                          .Header(14, 1)
                                          .NewObject(0, krTriggerTarget::ClassId)
                                          .Float(1)
                                          .Float(2)
                                          .Float(3)
                                          .NullReference(1)
                                          .BasePart(0)
                                          .Bytes());
    // At 79 the target carries four more floats, 0, 0, 0 and 1, after its first three, so this
    // seed and the previous one show both layouts.
    seeds.Add("target at version 79", DumpBuilder()
                                          .Header(79, 1)
                                          .NewObject(0, krTriggerTarget::ClassId)
                                          .Float(1)
                                          .Float(2)
                                          .Float(3)
                                          .Float(0)
                                          .Float(0)
                                          .Float(0)
                                          .Float(1)
                                          .NullReference(1)
                                          .BasePart(0)
                                          .Bytes());
    // A volume trigger at 79, with three zero Int32 values after BasePart(0), so bytes remain once
    // the object is read.
    seeds.Add("volume at version 79", DumpBuilder()
                                          .Header(79, 1)
                                          .NewObject(0, krVolumeTrigger::ClassId)
                                          .Int32(0)
                                          .Float(5)
                                          .Float(0)
                                          .Float(5)
                                          .Float(10)
                                          .Int8(1)
                                          .BasePart(0)
                                          .Int32(0)
                                          .Int32(0)
                                          .Int32(0)
                                          .Bytes());
    // A compare trigger at 5: three ints, 1, 0 and 0.
    seeds.Add("compare at version 5", DumpBuilder()
                                          .Header(5, 1)
                                          .NewObject(0, krCompareTrigger::ClassId)
                                          .Int32(1)
                                          .Int32(0)
                                          .Int32(0)
                                          .BasePart(0)
                                          .Bytes());
    // Give item at 16: two ints, 0 and 10.
    seeds.Add(
        "give item at version 16",
        DumpBuilder().Header(16, 1).NewObject(0, krGiveItem::ClassId).Int32(0).Int32(10).BasePart(0).Bytes());
    // Control item at 16: three ints and a null reference.
    seeds.Add("control item at version 16", DumpBuilder()
                                                .Header(16, 1)
                                                .NewObject(0, krControlItem::ClassId)
                                                .Int32(0)
                                                .Int32(4)
                                                .Int32(0)
                                                .NullReference(1)
                                                .BasePart(0)
                                                .Bytes());
    // A HUD link at 56: the string Marker.KRT, four floats of 1 and three zero ints.
    seeds.Add("HUD link at version 56", DumpBuilder()
                                            .Header(56, 1)
                                            .NewObject(0, krHUDLink::ClassId)
                                            .String(u"Marker.KRT")
                                            .Float(1)
                                            .Float(1)
                                            .Float(1)
                                            .Float(1)
                                            .Int32(0)
                                            .Int32(0)
                                            .Int32(0)
                                            .BasePart(0)
                                            .Bytes());
    // Screen images at versions 1 and 13; both share seven floats and two strings.
    for (const int32_t version : {1, 13})
    {
        DumpBuilder image;
        image.Header(version, 1).NewObject(0, krScreenImage::ClassId).Float(0.5f).Float(2).Float(0.5f);
        image.Float(1).Float(0).Float(0).Float(1).String(u"").String(u"krSprite_Alpha.KRS");
        // Only version 13 gets the four ints 0, 0, 18 and 18, so version 1 ends its fields after
        // the second string.
        if (version != 1) image.Int32(0).Int32(0).Int32(18).Int32(18);
        seeds.Add("screen image at version " + std::to_string(version), image.BasePart(0).Bytes());
    }
    // End game at 48: two bytes, 1 and 0.
    seeds.Add(
        "end game at version 48",
        DumpBuilder().Header(48, 1).NewObject(0, krEndGame::ClassId).Int8(1).Int8(0).BasePart(0).Bytes());
    // Show model at 15, whose string is the text return 'Models\Flag.KRM', followed by a byte, a
    // null reference and seven floats.
    seeds.Add("show model at version 15", DumpBuilder()
                                              .Header(15, 1)
                                              .NewObject(0, krShowModel::ClassId)
                                              .String(u"return 'Models\\Flag.KRM'")
                                              .Int8(0)
                                              .NullReference(1)
                                              .Float(0)
                                              .Float(2)
                                              .Float(0)
                                              .Float(0)
                                              .Float(0)
                                              .Float(0)
                                              .Float(1)
                                              .BasePart(0)
                                              .Bytes());
    // Sound at 20: a null reference first, then a file name containing *, a byte, five floats and
    // a byte.
    seeds.Add("sound at version 20", DumpBuilder()
                                         .Header(20, 1)
                                         .NewObject(0, krCreateSound::ClassId)
                                         .NullReference(1)
                                         .String(u"Boom*.WAV")
                                         .Int8(1)
                                         .Float(1)
                                         .Float(2)
                                         .Float(3)
                                         .Float(100)
                                         .Float(1000)
                                         .Int8(1)
                                         .BasePart(0)
                                         .Bytes());
    // Music at 68: the string x and one float.
    seeds.Add("music at version 68", DumpBuilder()
                                         .Header(68, 1)
                                         .NewObject(0, krPlayMusic::ClassId)
                                         .String(u"x")
                                         .Float(1)
                                         .BasePart(0)
                                         .Bytes());
    // Ready-made single records for the player car at 49 and the killed event at 75.
    seeds.Add("player car at version 49", mission::PlayerCarOfVersion49());
    seeds.Add("killed event at version 75", mission::KilledEventOfVersion75());
    // The HUD fields depend on the version. 66 writes two ints and two floats, 76 adds a byte
    // after the floats, and 77 drops the ints but keeps the byte and adds two strings.
    for (const int32_t version : {66, 76, 77})
    {
        DumpBuilder hud;
        hud.Header(version, 1).NewObject(0, krCreateHUD::ClassId).String(u"HUD.krMenu");
        if (version < 77) hud.Int32(0).Int32(0);
        hud.Float(10).Float(1);
        if (version >= 67) hud.Int8(1);
        if (version >= 77) hud.String(u"0").String(u"0");
        seeds.Add("HUD at version " + std::to_string(version), hud.BasePart(0).Bytes());
    }
    // A script link at 47 holds only its name string, Fuzz.
    seeds.Add(
        "script link at version 47",
        DumpBuilder().Header(47, 1).NewObject(0, krScriptLink::ClassId).String(u"Fuzz").BasePart(0).Bytes());
    // At 86 the script link adds a byte of 0 after the name. MissionDumpFuzz hands every script
    // link in an accepted read's scene the same input as its linked file.
    seeds.Add("merging script link", DumpBuilder()
                                         .Header(86, 1)
                                         .NewObject(0, krScriptLink::ClassId)
                                         .String(u"Fuzz")
                                         .Int8(0)
                                         .BasePart(0)
                                         .Bytes());
    // AddVariableOfVersion at 70 and at 80, both with the text x = 1.
    for (const int32_t version : {70, 80})
        seeds.Add("add variable at version " + std::to_string(version),
                  mission::AddVariableOfVersion(version, u"x = 1"));
    // Driver nodes: the computer's before and after each change of its record
    // (one target reference up to 4), the player's with one, two or counted
    // references.
    seeds.Add("drivers", mission::DriverMission());
    // AI drivers at eight versions. The record opens with a null reference below
    // kCountedTargetsVersion and with a count of zero from that version on.
    for (const int32_t version : {2, 4, 5, 7, 8, 11, 19, 20})
    {
        DumpBuilder computer;
        computer.Header(version, 1).NewObject(0, krCreateAIDriver::ClassId);
        if (version < krCreateAIDriver::kCountedTargetsVersion)
            computer.NullReference(1);
        else
            computer.Int32(0);
        seeds.Add("AI driver at version " + std::to_string(version),
                  mission::AIDriverSettings(computer, version).BasePart(0).Bytes());
    }
    // Human drivers: version 1 writes one null reference, while 2 and 8 write two, references 1
    // and 2.
    for (const int32_t version : {1, 2, 8})
    {
        DumpBuilder player;
        player.Header(version, 1).NewObject(0, krCreateHumanDriver::ClassId).NullReference(1);
        if (version != 1) player.NullReference(2);
        seeds.Add("human driver at version " + std::to_string(version), player.BasePart(0).Bytes());
    }
    // A single dummy trigger at 86, written swapped.
    seeds.Add("swapped", DumpBuilder(true).Header(86, 1).NewObject(0, object).BasePart(0).Bytes());
    // A bare header whose third argument is 4, with no objects after it.
    seeds.Add("format 4", DumpBuilder().Header(86, 0, 4).Bytes());
    // BasePart(-1) gives the dummy a negative link count.
    seeds.Add("link count -1", DumpBuilder().Header(86, 1).NewObject(0, object).BasePart(-1).Bytes());
    // A header that claims 1000000000 roots and nothing else.
    seeds.Add("root count 10^9", DumpBuilder().Header(86, 1000000000).Bytes());
    // The header announces two objects; the second uses class id 77 directly and stops without a
    // base part.
    seeds.Add("unknown class",
              DumpBuilder().Header(86, 2).NewObject(0, object).BasePart(0).NewObject(1, 77).Bytes());
    // The dummy declares two links: one is null and the other refers to object 5, which no
    // NewObject in this dump created.
    seeds.Add(
        "missing links",
        DumpBuilder().Header(86, 1).NewObject(0, object).BasePart(2).NullReference(1).Reference(5).Bytes());
    // Race and rush dumps come from their own helpers, after all the seeds above.
    AddRaceDumpSeeds(seeds);
    AddRushDumpSeeds(seeds);
    return 0;
}
