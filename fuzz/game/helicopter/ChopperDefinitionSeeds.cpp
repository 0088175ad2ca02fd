// Seeds of ChopperDefinitionFuzz: the tests' properties with nested and
// lower-case camera elements and every key, with camera files of the game's
// writer (and a big-endian copy and a cut one in their places), a document
// broken after its first camera, and one without any camera element.
#include "fuzz/game/helicopter/ChopperDefinitionInput.h"
#include "fuzz/support/SeedFolder.h"
#include "tests/game/helicopter/krChopperFolderWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const auto [camera, wii] = chopperfile::CameraFile(12.5f);
    const std::string keys =
        R"(<P><Camera FOV0="60" FOV1="90" Vel0="36" Vel1="72" EntityVisible="0" Attached="1" LocalLerp0="0.5" )"
        R"(WorldLerp0="0.5" WorldYLerp1="0.25" TargetLerp1="2" RotLerp0="1" PosRumbleMult0="1" RotRumbleMult1="1" )"
        R"(RumbleLerp0="1" PosShock1="1" RotShock0="1" ShockLerp1="3" RotateAngle0="0.1" RotateLerp1="4"/>)"
        R"(<x><camera Vel0="36"/></x></P>)";
    seeds.Add("keys", chopperfuzz::JoinInput({keys, camera, camera}));
    seeds.Add("wii-cut", chopperfuzz::JoinInput({keys, wii, camera.substr(0, 30)}));
    seeds.Add("broken", chopperfuzz::JoinInput({"<P><Camera FOV0='45'/><Camera", camera}));
    seeds.Add("no-camera", chopperfuzz::JoinInput({"<Chopper><Model/></Chopper>"}));
    return 0;
}
