// Seeds of CharacterDefinitionFuzz: the tests' smallest definition, one that
// pulls its bones and joints in through both include kinds, one that includes
// itself, one broken after two bones, one with numbers no definition
// should hold, one whose includes fan out two to a level for 28 levels, and
// two that name thousands of includes past the files or the depth a
// definition may read.
#include "fuzz/game/characters/CharacterDefinitionInput.h"
#include "fuzz/support/SeedFolder.h"
#include "tools/characters/CharacterWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("minimal", characterfuzz::JoinInput({characterfile::kMinimalDefinition}));
    seeds.Add("includes", characterfuzz::JoinInput(
                              {R"(<c><File Name="Inc1.xml"/><LocalFile Name="Inc2.xml"/></c>)",
                               R"(<i><Bone Name="Pelvis" Mass="3"/><Bone Name="spine" Mass="2"/></i>)",
                               R"(<i><Joint Body1="Pelvis" Body2="Spine"/><UniversalJoint Axis0="2"/>)"
                               R"(<Hinge2 CFM="0.1"/><Angle Min="-90" Max="45"/></i>)"}));
    seeds.Add("self", characterfuzz::JoinInput({R"(<c><File Name="Inc1.xml"/></c>)",
                                                R"(<i><File Name="Inc1.xml"/><Bone Name="Head"/></i>)"}));
    seeds.Add("broken", characterfuzz::JoinInput({R"(<c><Bone Name="Pelvis"/><Bone Name="Spine"/><Joint)"}));
    seeds.Add("numbers", characterfuzz::JoinInput(
                             {R"(<c><Bone Name="Pelvis" Mass="nan"/><Bone Name="Head" Mass="1e40"/>)"
                              R"(<Joint Body1="Head" Body2="Head"/><HingeJoint Axis="3"/>)"
                              R"(<Joint Body1="Pelvis" Body2="Head"/><AngularMotor/>)"
                              R"(<Hinge3 Friction="0x10"/><Camera Vel0="1,5" FOV1="inf"/></c>)"}));
    seeds.Add("fan_out", characterfuzz::JoinInput(characterfile::FanOutDefinition(28)));
    seeds.Add("include_flood", characterfuzz::JoinInput(characterfile::IncludeFloodDefinition(63, 3000)));
    seeds.Add("nested_flood", characterfuzz::JoinInput(characterfile::NestedFloodDefinition(7, 3000)));
    return 0;
}
