#include "engine/video/shaders/krShaderStandIn.h"

#include "engine/core/config/krResourceFactory.h"
#include "engine/video/d3d9/D3D9Video.h"

krShaderInstance::krShaderInstance(D3D9Video* video, const krString& name, const krPropertyTable&)
    : video_(video)
{
    krString path;
    if (ShaderFactory.FindFile(path, name, true))
        description_ = std::make_unique<krShaderDescription>(krShaderDescription{path});
}

krShaderInstance::~krShaderInstance()
{
    // Only a shader with a description is on the device's list; one without may
    // outlive the device.
    if (video_ && description_) video_->RemoveShader(this);
}

void krShaderInstance::SetParent(krShaderParams* parent)
{
    if (parent == GetParent()) return;
    ResetBindings();
    krShaderParams::SetParent(parent);
}

krString krShaderInstance::GetName() const
{
    return description_ ? description_->Path : krString();
}
