#include "engine/video/shaders/krShaderStandIn.h"

#include "engine/core/config/krResourceFactory.h"
#include "engine/video/d3d9/D3D9Video.h"

#include <functional>

namespace
{
const krShaderDescription* DescriptionOf(const krShader& shader)
{
    // Every shader the device makes is an instance.
    return static_cast<const krShaderInstance&>(shader).GetDescription();
}
} // namespace

krShaderInstance::krShaderInstance(D3D9Video* video, const krString& name, const krPropertyTable&)
    : video_(video)
{
    krString path;
    if (!ShaderFactory.FindFile(path, name, true)) return;
    description_ = std::make_shared<krShaderDescription>();
    description_->Video = video;
    description_->Path = path;
}

krShaderInstance::krShaderInstance(D3D9Video* video, std::shared_ptr<krShaderDescription> description)
    : video_(video), description_(std::move(description))
{
}

krShaderInstance::~krShaderInstance()
{
    // Only a shader with a description may be on the device's list; one without
    // may outlive the device.
    if (video_ && description_) video_->RemoveShader(this);
}

void krShaderInstance::SetParent(krShaderParams* parent)
{
    if (parent == GetParent()) return;
    ResetBindings();
    krShaderParams::SetParent(parent);
}

krShader* krShaderInstance::Clone()
{
    // Clones are never on the device's list, so they need no way back to it.
    auto* clone = new krShaderInstance(nullptr, description_);
    clone->CopyParams(*this);
    return clone;
}

krString krShaderInstance::GetName() const
{
    return description_ ? description_->Path : krString();
}

bool krShaderInstance::SameDescription(const krShader& other) const
{
    return GetDescription() == DescriptionOf(other);
}

bool krShaderInstance::SortsBefore(const krShader& other) const
{
    return std::less<const krShaderDescription*>()(GetDescription(), DescriptionOf(other));
}
