// Seeds of VisDataFuzz: files of the racing scene's writer (empty, one node
// with entries, traffic and links) and older versions from the fixture writer.
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/SeedFolder.h"
#include "game/world/krRacingScene.h"
#include "game/roadnets/krCarNet.h"
#include "tools/visnode/VisNodeWriter.h"

#include <string>

namespace
{
// Writes the scene's visibility data into a memory stream and returns the bytes, so each seed is
// exactly what the scene's own writer produces.
std::vector<uint8_t> Saved(const krRacingScene& scene)
{
    krMemoryWriteStream out;
    SaveVisData(scene, out);
    return out.GetBytes();
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    krCarNet net(krBox{}, nullptr);
    net.Nodes.Resize(3);
    krRacingScene scene;
    scene.baseEntityId = 1000;
    // Saved before any node is added, so this seed holds a file with no nodes.
    seeds.Add("empty", Saved(scene));

    for (int32_t i = 0; i < 2; ++i)
    {
        scene.visNodes.push_back(std::make_unique<krVisSampleNode>());
        scene.visNodes.back()->index = i;
        scene.visNodes.back()->position = {float(i), 0, 0, 1};
        scene.visNodes.back()->active = 1;
    }
    krVisSampleNode& node = *scene.visNodes[0];
    // Node 0's entries point at node 1, at itself and at a null, which covers the empty and self
    // references that the fuzz check accepts.
    node.entries.push_back({0, {nullptr}, {scene.visNodes[1].get(), &node}});
    node.entries.push_back({1010, {}, {&node}});
    node.trafficNet = &net;
    // Taken out of order from the three-node net, which matches the size of the net the fuzz
    // harness builds.
    node.trafficNodes = {&net.Nodes[2], &net.Nodes[0]};
    node.linkedNodes = {scene.visNodes[1].get(), &node};
    scene.rangeEnd = 2;
    scene.compileCursor = 1;
    seeds.Add("two nodes", Saved(scene));

    visnode::FileLayout old;
    old.rangeEnd = 1;
    visnode::NodeLayout record;
    record.entries = {{0, {1000, -1}, {0}}};
    record.traffic = {1, 2};
    old.nodes = {record};
    // One layout is written once under each older version number, giving three seeds.
    for (int32_t version : {9, 7, 5})
    {
        old.version = version;
        seeds.Add("version " + std::to_string(version), visnode::WriteVisFile(old));
    }
    return 0;
}
