#include "platform/audio/MixKernels.h"

#include <bit>
#include <cstring>

namespace audio
{

namespace
{

// The frame of `in` at a fixed-point position.
inline float At(const float* in, uint64_t position)
{
    constexpr float kToFraction = 1.0f / float(kPositionOne);
    const uint64_t i = position >> kPositionBits;
    const float t = float(uint32_t(position)) * kToFraction;
    const float a = in[i];
    return a + (in[i + 1] - a) * t;
}

// Frames [first, count) of the one-channel mix, one at a time; position is
// that of frame `first`. Frame k gets from + slope * (k + 1), the last `to`.
template <uint32_t FixedOutputs>
void AddInterpolatedFrames(const float* in, uint64_t position, uint64_t step, uint32_t first, uint32_t count,
                           const float* from, const float* slope, const float* to, float* out,
                           uint32_t outputCount)
{
    const uint32_t O = FixedOutputs ? FixedOutputs : outputCount;
    float gain[kMaxChannels];
    for (uint32_t d = 0; d < O; ++d)
        gain[d] = from[d] + slope[d] * float(first);
    for (uint32_t k = first; k + 1 < count; ++k)
    {
        const float y = At(in, position);
        position += step;
        for (uint32_t d = 0; d < O; ++d)
        {
            gain[d] += slope[d];
            out[k * O + d] += y * gain[d];
        }
    }
    const float y = At(in, position);
    for (uint32_t d = 0; d < O; ++d)
        out[(count - 1) * O + d] += y * to[d];
}

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using Double2 = double __attribute__((vector_size(16)));

// Two neighbouring floats in one load.
double PairAt(const float* p)
{
    double pair;
    std::memcpy(&pair, p, sizeof pair);
    return pair;
}

Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store4(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// The common case, a one-channel voice on two outputs, four frames at a time:
// returns the frames done, a multiple of four short of the last frame. Within
// a block the position is a float from the block's start, exact enough (a few
// millionths of a frame) since blocks are short; between blocks it stays exact.
uint32_t AddInterpolatedPairs(const float* in, uint32_t fraction, uint64_t step, uint32_t count,
                              const float* from, const float* slope, float* out)
{
    const uint32_t done = count > 0 ? (count - 1) / 4 * 4 : 0;
    const float start = float(fraction) / float(kPositionOne);
    const float stride = float(double(step) / double(kPositionOne));
    Float4 frame = {0, 1, 2, 3};
    // Gains of (left, right) for frames k, k + 1 and k + 2, k + 3.
    Float4 gainsLow = {from[0] + slope[0], from[1] + slope[1], from[0] + 2 * slope[0],
                       from[1] + 2 * slope[1]};
    Float4 gainsHigh = gainsLow + Float4{2 * slope[0], 2 * slope[1], 2 * slope[0], 2 * slope[1]};
    const Float4 gainsStep = {4 * slope[0], 4 * slope[1], 4 * slope[0], 4 * slope[1]};
    for (uint32_t k = 0; k < done; k += 4)
    {
        const Float4 position = start + frame * stride;
        const Int4 i = __builtin_convertvector(position, Int4);
        const Float4 t = position - __builtin_convertvector(i, Float4);
        const Float4 low = std::bit_cast<Float4>(Double2{PairAt(in + i[0]), PairAt(in + i[1])});
        const Float4 high = std::bit_cast<Float4>(Double2{PairAt(in + i[2]), PairAt(in + i[3])});
        const Float4 a = __builtin_shufflevector(low, high, 0, 2, 4, 6);
        const Float4 b = __builtin_shufflevector(low, high, 1, 3, 5, 7);
        const Float4 y = a + (b - a) * t;
        float* pair = out + 2 * k;
        Store4(pair, Load4(pair) + __builtin_shufflevector(y, y, 0, 0, 1, 1) * gainsLow);
        Store4(pair + 4, Load4(pair + 4) + __builtin_shufflevector(y, y, 2, 2, 3, 3) * gainsHigh);
        frame += 4;
        gainsLow += gainsStep;
        gainsHigh += gainsStep;
    }
    return done;
}

// Fixed counts let the compiler unroll the common layouts; 0 takes the counts given.
template <uint32_t FixedSources, uint32_t FixedOutputs>
void AddFrames(const float* const* sources, uint32_t sourceCount, const GainMatrix& from,
               const GainMatrix& to, float* out, uint32_t outputCount, uint32_t count)
{
    const uint32_t S = FixedSources ? FixedSources : sourceCount;
    const uint32_t O = FixedOutputs ? FixedOutputs : outputCount;
    GainMatrix gain = from;
    GainMatrix slope;
    for (uint32_t d = 0; d < O; ++d)
        for (uint32_t s = 0; s < S; ++s)
            slope[s][d] = (to[s][d] - from[s][d]) / float(count);
    auto addFrame = [&](uint32_t k, const GainMatrix& gains)
    {
        for (uint32_t d = 0; d < O; ++d)
        {
            float sum = 0;
            for (uint32_t s = 0; s < S; ++s)
                sum += sources[s][k] * gains[s][d];
            out[k * O + d] += sum;
        }
    };
    // Every frame but the last glides; the last gets `to` exactly.
    for (uint32_t k = 0; k + 1 < count; ++k)
    {
        for (uint32_t d = 0; d < O; ++d)
            for (uint32_t s = 0; s < S; ++s)
                gain[s][d] += slope[s][d];
        addFrame(k, gain);
    }
    addFrame(count - 1, to);
}

} // namespace

void Interpolate(const float* in, uint32_t fraction, uint64_t step, uint32_t count, float* out)
{
    uint64_t position = fraction;
    for (uint32_t k = 0; k < count; ++k)
    {
        out[k] = At(in, position);
        position += step;
    }
}

void AddInterpolated(const float* in, uint32_t fraction, uint64_t step, uint32_t count, const float* from,
                     const float* to, float* out, uint32_t outputCount)
{
    if (count == 0) return;
    float slope[kMaxChannels];
    for (uint32_t d = 0; d < outputCount; ++d)
        slope[d] = (to[d] - from[d]) / float(count);
    if (outputCount == 2)
    {
        const uint32_t done = AddInterpolatedPairs(in, fraction, step, count, from, slope, out);
        AddInterpolatedFrames<2>(in, fraction + done * step, step, done, count, from, slope, to, out, 2);
        return;
    }
    AddInterpolatedFrames<0>(in, fraction, step, 0, count, from, slope, to, out, outputCount);
}

void AddThroughGains(const float* const* sources, uint32_t sourceCount, const GainMatrix& from,
                     const GainMatrix& to, float* out, uint32_t outputCount, uint32_t count)
{
    if (count == 0) return;
    if (sourceCount == 2 && outputCount == 2)
        AddFrames<2, 2>(sources, sourceCount, from, to, out, outputCount, count);
    else
        AddFrames<0, 0>(sources, sourceCount, from, to, out, outputCount, count);
}

} // namespace audio
