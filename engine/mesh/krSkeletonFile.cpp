/*
 * Parses a skeleton file into a tree of bones. It checks the magic and file kind, reads a version,
 * then reads bones depth first with the fields that version carries. A running total keeps the
 * bone count within kMaxBones. At the end it checks that the bone indices cover 0 to total - 1
 * once each. ReadSkeletonFile empties the output on any failure and prints a line that tells a
 * file of another kind from a broken one.
 */
#include "engine/mesh/krSkeletonFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFieldReader.h"

#include <array>

namespace
{

class SkeletonReader
{
public:
    SkeletonReader(krFieldReader& in, int32_t version) : in_(in), version_(version) {}

    // Sizes the list from a count in the file; false past the bone limit, which
    // also bounds the recursion.
    bool Resize(std::vector<krBone>& bones, int32_t count)
    {
        // The limit is written as a subtraction so total_ + count cannot overflow. For example,
        // with total_ 98, a count of 3 fails because 3 > 2.
        if (count < 0 || count > kMaxBones - total_) return false;
        total_ += count;
        bones.resize(size_t(count));
        return true;
    }

    bool ReadBone(krBone& bone, const krBone* parent)
    {
        bone.name = in_.String();
        if (version_ < 2)
        {
            // Before version 2 the indices are handed out in reading order from 0, so they always
            // pass MarkIndices.
            bone.index = nextIndex_++;
            krConsoleHub::Printf("Update your AM exporter3");
        }
        else
        {
            bone.head = in_.Point();
            bone.tail = in_.Point();
            if (version_ >= 3)
                bone.upPoint = in_.Point();
            else
                krConsoleHub::Printf("Update your AM exporter1");
            bone.index = in_.Int32();
            if (version_ >= 4)
            {
                bone.boxCentre = in_.Point();
                bone.boxHalfSize = in_.Point();
            }
        }
        // Top-level bones keep offsetFromParent as it was; a child measures from its parent's tail
        // to its own head.
        if (parent) bone.offsetFromParent = bone.head - parent->tail;
        // A failed read is still caught by Ok when the count it returned happened to pass Resize.
        if (!Resize(bone.children, in_.Int32()) || !in_.Ok()) return false;
        for (krBone& child : bone.children)
            if (!ReadBone(child, &bone)) return false;
        return true;
    }

    int32_t Total() const { return total_; }

private:
    krFieldReader& in_;
    int32_t version_;
    int32_t nextIndex_ = 0;
    int32_t total_ = 0;
};

// Each index must lie in 0 to count - 1 and be unseen. Since count is the number of bones, every
// slot is then filled exactly once. For example, with count 3, indices 0, 2, 2 fail on the repeat
// and 0, 1, 3 fail on the range.
bool MarkIndices(const std::vector<krBone>& bones, std::array<bool, kMaxBones>& seen, int32_t count)
{
    for (const krBone& bone : bones)
    {
        if (bone.index < 0 || bone.index >= count || seen[size_t(bone.index)]) return false;
        seen[size_t(bone.index)] = true;
        if (!MarkIndices(bone.children, seen, count)) return false;
    }
    return true;
}

enum class Outcome
{
    Read,
    Invalid,
    OtherKind,
};

Outcome ReadBones(krReadStream& stream, std::vector<krBone>& bones)
{
    uint8_t magic[3] = {};
    if (stream.GetSize() < 10 || stream.Read(magic, 3) != 3 || magic[0] != 'K' || magic[1] != 'R' ||
        magic[2] != '2')
        return Outcome::Invalid;
    krFieldReader in(stream);
    // The format word is read only to step past it.
    in.Int32(); // format word
    const int32_t kind = in.Int32();
    // Ok is checked before the kind, so a truncated header counts as Invalid, not OtherKind.
    if (!in.Ok()) return Outcome::Invalid;
    if (kind != kSkeletonFileKind) return Outcome::OtherKind;
    const int32_t version = in.Int32();
    // Version 2 and later carry one more header word, which is skipped.
    if (version >= 2) in.Int32();
    SkeletonReader reader(in, version);
    // The top-level count draws on the same running total as every child list.
    if (!reader.Resize(bones, in.Int32()) || !in.Ok()) return Outcome::Invalid;
    for (krBone& bone : bones)
        if (!reader.ReadBone(bone, nullptr)) return Outcome::Invalid;
    std::array<bool, kMaxBones> seen{};
    return MarkIndices(bones, seen, reader.Total()) ? Outcome::Read : Outcome::Invalid;
}

} // namespace

// bones is cleared again on failure because ReadBones may already have filled part of the tree.
bool ReadSkeletonFile(krReadStream& stream, const krString& name, std::vector<krBone>& bones)
{
    bones.clear();
    const Outcome outcome = ReadBones(stream, bones);
    if (outcome == Outcome::Read) return true;
    bones.clear();
    if (outcome == Outcome::OtherKind)
        krConsoleHub::PrintfLevel1("%ls is not a skeleton", name);
    else
        krConsoleHub::PrintfLevel1("%ls is not a valid skeleton", name);
    return false;
}

// Each bone counts itself plus its subtree; an empty list gives 0.
int32_t CountBones(const std::vector<krBone>& bones)
{
    int32_t count = 0;
    for (const krBone& bone : bones)
        count += 1 + CountBones(bone.children);
    return count;
}
