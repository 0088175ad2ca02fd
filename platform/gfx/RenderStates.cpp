/*
 * Checks and densifies the platform's sparse state numbers. IsRenderState and IsTextureStageState
 * accept only defined numbers. SamplerSlot and TransformSlot map sparse sampler and transform
 * numbers onto dense array indices, giving -1 for anything else. FloatBits and BitsFloat move a
 * float's bits in and out of 32-bit state words.
 */
#include "platform/gfx/RenderStates.h"

#include <cstring>

namespace gfx
{

bool IsRenderState(uint32_t s)
{
    // The platform's numbering has gaps; the device keeps only defined numbers.
    if (s < 7 || s >= kRenderStateLimit) return false;
    switch (s)
    {
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
    case 18:
    case 21:
    case 30:
    case 31:
    case 32:
    case 33:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 49:
    case 50:
    case 51:
    case 138:
    case 144:
    case 149:
    case 150:
    case 153:
    case 164:
    case 169:
    case 177:
    case 196:
    case 197:
        return false;
    default:
        // Numbers 61 to 127 are undefined: 60 (TextureFactor) and 128 (Wrap0) pass, while 100
        // fails.
        return s <= 60 || s >= 128;
    }
}

bool IsTextureStageState(uint32_t t)
{
    return (t >= 1 && t <= 11) || t == 22 || t == 23 || t == 24 || t == 26 || t == 27 || t == 28 || t == 32;
}

int SamplerSlot(uint32_t sampler)
{
    if (sampler < kPixelSamplers) return int(sampler);
    if (sampler == kDisplacementMapSampler) return int(kPixelSamplers);
    if (sampler >= kVertexSampler0 && sampler < kVertexSampler0 + kVertexSamplers)
        return int(kPixelSamplers + 1 + sampler - kVertexSampler0);
    return -1;
}

int TransformSlot(uint32_t type)
{
    if (type == uint32_t(TransformType::View)) return 0;
    if (type == uint32_t(TransformType::Projection)) return 1;
    if (type >= uint32_t(TransformType::Texture0) && type <= uint32_t(TransformType::Texture7))
        return int(2 + type - uint32_t(TransformType::Texture0));
    // World matrices come after View, Projection and the eight texture slots: World (256) is slot
    // 10, World3 slot 13.
    if (type >= uint32_t(TransformType::World) && type <= uint32_t(TransformType::World3))
        return int(10 + type - uint32_t(TransformType::World));
    return -1;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    // memcpy copies the bits without the undefined behaviour of reading a float through a uint32_t
    // pointer.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace gfx
