#pragma once
// Ready-made skeletons and animations for fuzz seeds, benchmarks and demo data.
#include "tools/skeleton/SkeletonWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skeleton
{

// A "Scene" bone whose first child "Root" carries a tree of boneCount - 2 more
// bones, each with up to three children, along +z with boxes; indices in reading
// order. boneCount is at least 2.
SkeletonLayout TreeSkeleton(int32_t boneCount, int32_t version = 4);

// One track per bone of the skeleton but the scene bone, frameCount frames of
// durations 0.25, each bone swinging about x by an angle that grows with phase,
// the root moving along z.
AnimationLayout SwingAnimation(const SkeletonLayout& skeleton, int32_t frameCount, bool matrixLayout,
                               float phase);

} // namespace skeleton
