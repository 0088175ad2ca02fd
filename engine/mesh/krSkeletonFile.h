#pragma once
// The skeleton file (".KRSK"): the shared "KR2" header with file kind 4 and a
// version, the number of top-level bones, then every bone followed by its
// children, depth first. Older versions lack fields, which stay zero.
#include "engine/core/base/krString.h"
#include "engine/core/io/krReadStream.h"
#include "engine/mesh/krBone.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kSkeletonFileKind = 4;
// The shader arrays have this many slots, so no skeleton has more bones.
inline constexpr int32_t kMaxBones = 100;

// Reads the bones of a skeleton file. A file that is short, lacks the magic, has
// another kind, more than kMaxBones bones, a negative count, or bone indices that
// are not each of 0 to count - 1 once, prints its line with name and gives false
// and no bones.
bool ReadSkeletonFile(krReadStream& stream, const krString& name, std::vector<krBone>& bones);

// Bones in the whole tree.
int32_t CountBones(const std::vector<krBone>& bones);
