// Seeds of the mesh reader: the writer's example in every exporter version, with
// lights and markers, without the optional sections, and a small grid.
#include "fuzz/support/SeedFolder.h"
#include "tools/mesh/MeshWriter.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    for (int32_t version = 2; version <= 4; ++version)
    {
        meshfile::MeshLayout layout = meshfile::ExampleMesh();
        layout.version = version;
        seeds.Add("example-version-" + std::to_string(version) + ".KRM", meshfile::WriteMesh(layout));
    }
    meshfile::MeshLayout full = meshfile::ExampleMesh();
    full.lights.resize(2);
    full.markers.resize(1);
    full.markers[0].flag = 1;
    seeds.Add("lights-and-markers.KRM", meshfile::WriteMesh(full));
    meshfile::MeshLayout bare = meshfile::ExampleMesh();
    bare.writeLights = false;
    bare.writeMarkers = false;
    seeds.Add("no-optional-sections.KRM", meshfile::WriteMesh(bare));
    seeds.Add("grid.KRM", meshfile::WriteMesh(meshfile::GridMesh(4)));
    return 0;
}
