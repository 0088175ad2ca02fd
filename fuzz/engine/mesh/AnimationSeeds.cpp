// Seeds of the animation reader: both layouts of a swing over a small skeleton.
#include "fuzz/support/SeedFolder.h"
#include "tools/skeleton/SkeletonFixtures.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const skeleton::SkeletonLayout body = skeleton::TreeSkeleton(5);
    seeds.Add("swing-matrix-layout.KRA",
              skeleton::WriteAnimation(skeleton::SwingAnimation(body, 3, true, 1.0f)));
    seeds.Add("swing-quaternion-layout.KRA",
              skeleton::WriteAnimation(skeleton::SwingAnimation(body, 3, false, 1.0f)));
    return 0;
}
