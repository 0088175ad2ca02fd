// Seeds of the skeleton reader: every version of a small tree, a full-size tree
// and the deepest chain the bone limit allows.
#include "fuzz/support/SeedFolder.h"
#include "tools/skeleton/SkeletonFixtures.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    for (int32_t version = 1; version <= 4; ++version)
        seeds.Add("tree-version-" + std::to_string(version) + ".KRSK",
                  skeleton::WriteSkeleton(skeleton::TreeSkeleton(7, version)));
    seeds.Add("tree-of-100-bones.KRSK", skeleton::WriteSkeleton(skeleton::TreeSkeleton(100)));
    seeds.Add("chain-of-100-bones.KRSK", skeleton::WriteChainSkeleton(100));
    return 0;
}
