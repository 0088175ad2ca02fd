// Seeds of VisSampleNodeFuzz: one version byte, then a node record from the
// node writer: version 10 with entries and children, version 8 with traffic
// nodes, and a version 10 record with a child index past the list.
#include "fuzz/support/SeedFolder.h"
#include "tools/visnode/VisNodeWriter.h"

namespace
{
std::vector<uint8_t> Seed(uint8_t versionByte, const visnode::NodeSpec& spec)
{
    std::vector<uint8_t> bytes = {versionByte};
    const std::vector<uint8_t> record = visnode::WriteVisNode(spec);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}
} // namespace

int main(int argc, char** argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    visnode::NodeSpec current;
    current.position = {1, 2, 3, 1};
    current.flag = 1;
    current.radius = 4.0f;
    current.entries = {{0, {-1}, {0, 2}}, {7, {}, {1}}};
    current.traffic = {1};
    current.children = {2, 1};
    seeds.Add("version 10", Seed(2, current));

    visnode::NodeSpec old;
    old.version = 8;
    old.traffic = {0, 1};
    seeds.Add("version 8", Seed(0, old));

    current.children = {3};
    seeds.Add("child past the list", Seed(2, current));
    return 0;
}
