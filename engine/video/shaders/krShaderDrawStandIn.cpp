// The draw side of the shader stand-in: styles, validation and fragments as a
// test sets them. Delete with the other stand-ins of this folder.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderStandIn.h"

int32_t krShaderInstance::FindStyle(int32_t styleId) const
{
    for (size_t i = 0; i < Styles.size(); ++i)
        if (Styles[i].styleId == styleId) return int32_t(i);
    return -1;
}

bool krShaderInstance::Validate(int32_t, int32_t style)
{
    return style >= 0 && size_t(style) < Styles.size() && Styles[size_t(style)].valid;
}

int32_t krShaderInstance::FragmentCount(int32_t, int32_t style) const
{
    return style >= 0 && size_t(style) < Styles.size() ? Styles[size_t(style)].fragments : 0;
}

void krShaderInstance::ApplyFragment(int32_t, int32_t, int32_t)
{
    ++AppliedFragments;
    if (video_) video_->FlushConstants();
}

void krShaderInstance::SetShaderDetail(int32_t level)
{
    ShaderDetailLevel = level;
}

void krShaderInstance::ReloadShaderDescriptions()
{
    ++DescriptionReloads;
}
