#pragma once
// Which formats an adapter accepts, for which resource types and usages; how many
// multisample quality levels it offers; which depth formats go with which colour
// formats. Plain data: tests change it to make the video code take its fallbacks.
#include "platform/gfx/Caps.h"
#include "platform/gfx/Result.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace gfx
{

constexpr uint32_t TypeBit(ResourceType t)
{
    return 1u << uint32_t(t);
}

namespace TypeBits
{
constexpr uint32_t Surface = TypeBit(ResourceType::Surface);
constexpr uint32_t Texture = TypeBit(ResourceType::Texture);
constexpr uint32_t Volume = TypeBit(ResourceType::VolumeTexture);
constexpr uint32_t Cube = TypeBit(ResourceType::CubeTexture);
constexpr uint32_t AllTextures = Surface | Texture | Volume | Cube;
} // namespace TypeBits

class FormatSupport
{
public:
    static FormatSupport ForProfile(CapsProfile profile);

    // Adds resource types and usages to what the format is accepted for.
    void Accept(Format format, uint32_t typeBits, uint32_t usages);
    void Refuse(Format format);
    void RefuseUsage(Format format, uint32_t usages);
    void Clear();

    // Ok when accepted; NoAutoGen (a success) when only automatic mip maps are
    // missing; NotAvailable otherwise.
    Result Check(uint32_t usage, ResourceType type, Format format) const;

    // Quality levels offered for a multisample type (0: not offered).
    void SetMultisampleLevels(MultisampleType type, uint32_t levels);
    // Levels is set to 0 on failure.
    Result CheckMultisample(Format format, MultisampleType type, uint32_t* levels) const;

    void RefuseDepthMatch(Format renderTarget, Format depthStencil);
    Result CheckDepthMatch(Format renderTarget, Format depthStencil) const;

private:
    struct Rule
    {
        uint32_t types = 0;
        uint32_t usages = 0;
    };
    std::map<Format, Rule> rules_;
    std::map<uint32_t, uint32_t> multisampleLevels_;
    bool floatMultisample_ = false;
    std::set<std::pair<Format, Format>> refusedDepthMatches_;
};

} // namespace gfx
