// Seeds of the mesh-object kinds: models whose nodes name every kind, with light
// records and light models, and one whose "Mesh" node names a file (which the
// harness reads as the model itself).
#include "fuzz/support/SeedFolder.h"
#include "tools/mesh/MeshWriter.h"

#include <string>
#include <vector>

namespace
{

// Starts from the example mesh with its helpers and sub-meshes removed, then adds one node named
// "Node" per string. Each string is that node's property text, written as CRLF-ended lines.
meshfile::MeshLayout Model(const std::vector<std::string>& nodeProperties)
{
    meshfile::MeshLayout layout = meshfile::ExampleMesh();
    layout.helpers.clear();
    layout.subMeshes.clear();
    for (const std::string& properties : nodeProperties)
    {
        meshfile::SubMesh node;
        node.name = "Node";
        node.properties = properties;
        layout.subMeshes.push_back(node);
    }
    return layout;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // One node per mesh-object kind, each with its own properties.
    seeds.Add("every-kind.KRM", meshfile::WriteMesh(Model({
                                    "ENTITY EffectSystem\r\nFileName Exhaust\r\nPosOffset BoxCenter\r\n",
                                    "ENTITY Sound\r\nContainer Engine\r\nVolume 0.5\r\nLooping 1\r\n",
                                    "ENTITY Rotator\r\nAxisY 1\r\nAngle 3.14\r\n",
                                    "ENTITY Light\r\nTTL 0.5\r\nENTITY1 SpeedTrail\r\n",
                                    "ENTITY krTurret\r\n",
                                })));
    // One node that names kinds under numbered ENTITY keys. Three light records (the first with
    // type 3) and two helpers, one of them with zero vectors.
    meshfile::MeshLayout lights = Model({"ENTITY1 Sound\r\nENTITY2 Rotator\r\nENTITY3 Horn\r\n"});
    lights.lights.resize(3);
    lights.lights[0].name = "HeadLight_L";
    lights.lights[0].type = 3;
    lights.lights[1].name = "RealBrakeLight";
    lights.lights[2].name = "CopLight1";
    lights.helpers = {{"HeadLight_01", {1, 0, 0, 0}, {1, 0, -5, 0}}, {"RearLight", {}, {}}};
    seeds.Add("lights-and-light-models.KRM", meshfile::WriteMesh(lights));
    // The harness answers every file name with its own input, so this node's Fuzz.KRM loads the
    // same model again. The nesting continues until the nesting cap stops it.
    seeds.Add("names-itself.KRM", meshfile::WriteMesh(Model({"ENTITY Mesh\r\nFileName Fuzz.KRM\r\n"})));
    return 0;
}
