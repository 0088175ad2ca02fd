#pragma once
// Writes skeleton files (".KRSK", versions 1 to 4) and animation files (".KRA",
// matrix and quaternion layouts) field by field, little-endian, through the
// engine's own write stream, for tests, fuzz seeds and demo data. Counts can be
// overridden so that damaged files can be written on purpose.
#include "engine/core/io/krWriteStream.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krAnimation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skeleton
{

struct Bone
{
    std::string name;
    krVertex head;
    krVertex tail;
    krVertex upPoint;
    int32_t index = 0;
    krVertex boxCentre;
    krVertex boxHalfSize;
    std::vector<Bone> children;
    // Written in place of the number of children.
    std::optional<int32_t> childCount;
};

struct SkeletonLayout
{
    int32_t version = 4;
    int32_t kind = 4;
    std::vector<Bone> bones;
    // Written in place of the number of top-level bones.
    std::optional<int32_t> boneCount;
};

// Each version writes only the fields it has (version 1: names and tree).
std::vector<uint8_t> WriteSkeleton(const SkeletonLayout& layout);

// A chain of count bones along z, each the only child of the one before,
// indices in order: as deep a tree as a count allows, written without building
// the tree.
std::vector<uint8_t> WriteChainSkeleton(int32_t count, int32_t version = 4);

// Keys and frames as the engine holds them: one key per track in each frame.
using Key = krAnimationKey;
using Frame = krAnimationFrame;

struct AnimationLayout
{
    // Matrix layout: 4x4 matrices whose rows are the axes and the translation.
    // Otherwise positions and quaternions as stored.
    bool matrixLayout = true;
    // Quaternion layout only: the format word (anything but 1048576 selects the
    // layout), the file kind and the stored length.
    int32_t formatWord = 1;
    int32_t kind = 1048576;
    float length = 0.0f;
    std::vector<std::string> tracks;
    std::vector<Frame> frames;
    std::optional<int32_t> trackCount;
    std::optional<int32_t> frameCount;
};

std::vector<uint8_t> WriteAnimation(const AnimationLayout& layout);

// A key matrix as the matrix layout stores it: rows are the images of the axes,
// the fourth row the translation.
void WriteKeyMatrix(krWriteStream& out, const Key& key);

} // namespace skeleton
