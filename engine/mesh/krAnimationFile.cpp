#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krAnimation.h"
#include "engine/core/io/krFieldReader.h"

namespace
{

// The word at offset 3 of the matrix layout, and the file kind of the other one.
constexpr int32_t kAnimationMark = 1048576;

constexpr int32_t kMatrixKeyBytes = 64;
constexpr int32_t kQuaternionKeyBytes = 32;
constexpr int32_t kTrackExtraBytes = 36;

// A 4x4 matrix stored row by row, axes in its rows and the translation in the
// fourth row: transposed into a column-vector rotation.
krAnimationKey ReadMatrixKey(krFieldReader& in)
{
    float m[16];
    for (float& v : m)
        v = in.Float();
    krMatrix33 rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation.m[r][c] = m[4 * c + r];
    krAnimationKey key;
    key.position = {m[12], m[13], m[14], 0.0f};
    key.rotation.FromMatrix(rotation);
    return key;
}

krAnimationKey ReadQuaternionKey(krFieldReader& in)
{
    krAnimationKey key;
    key.position = in.Vector4();
    const krVertex q = in.Vector4();
    key.rotation = {q.x, q.y, q.z, q.w};
    return key;
}

// False when the file is not an animation or ends early.
bool ReadLayout(krFieldReader& in, krAnimationData& data)
{
    in.Skip(3);
    const bool matrixLayout = in.Int32() == kAnimationMark;
    if (!matrixLayout)
    {
        if (in.Int32() != kAnimationMark) return false;
        in.Int32();
        data.length = in.Float();
        in.Float();
    }
    const int32_t extraBytes = matrixLayout ? 0 : kTrackExtraBytes;
    const int32_t trackCount = in.Count(4 + extraBytes);
    data.trackNames.resize(size_t(trackCount));
    for (krString& name : data.trackNames)
    {
        name = in.String();
        in.Skip(extraBytes);
    }
    const int32_t keyBytes = matrixLayout ? kMatrixKeyBytes : kQuaternionKeyBytes;
    const int32_t frameCount = in.Count(4 + int64_t(trackCount) * keyBytes);
    data.frames.resize(size_t(frameCount));
    float sum = 0.0f;
    for (krAnimationFrame& frame : data.frames)
    {
        frame.duration = in.Float();
        frame.keys.resize(size_t(trackCount));
        for (krAnimationKey& key : frame.keys)
            key = matrixLayout ? ReadMatrixKey(in) : ReadQuaternionKey(in);
        // The span leaves out the last frame, a target key that is never played.
        data.span = sum;
        sum += frame.duration;
    }
    if (matrixLayout) data.length = sum;
    return in.Ok();
}

} // namespace

void ReadAnimationFile(krReadStream& stream, const krString& name, krAnimationData& data)
{
    data = krAnimationData();
    if (stream.GetSize() < 10) return;
    uint8_t magic[3] = {};
    stream.Read(magic, 3);
    stream.Seek(0, krStream::FromStart);
    krFieldReader in(stream);
    if (magic[0] == 'K' && magic[1] == 'R' && magic[2] == '2' && ReadLayout(in, data)) return;
    data = krAnimationData();
    krConsoleHub::Printf("%ls is NOT a KRA File", name);
}
