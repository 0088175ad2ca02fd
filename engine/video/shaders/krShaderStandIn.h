#pragma once
// Stand-in for the shader instances until shader descriptions are loaded and
// compiled: a shader has a description only when its file was found, the
// description holds no records, and nothing is compiled or bound. Delete with
// the other stand-ins of this folder.
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderDescription.h"

#include <memory>

class D3D9Video;
class krPropertyTable;

class krShaderInstance : public krShader
{
public:
    // Looks the file up in the shader folders, saying so when it is not there.
    krShaderInstance(D3D9Video* video, const krString& name, const krPropertyTable& defines);
    // Leaves the device's shader list.
    ~krShaderInstance() override;

    // A different parent drops the bindings first.
    void SetParent(krShaderParams* parent) override;
    void ResetBindings() override {}
    // Shares the description, copies the values, has no parent and is not on
    // the device's list.
    krShader* Clone() override;
    krString GetName() const override;
    bool SameDescription(const krShader& other) const override;
    bool SortsBefore(const krShader& other) const override;

    const krShaderDescription* GetDescription() const { return description_.get(); }

private:
    krShaderInstance(D3D9Video* video, std::shared_ptr<krShaderDescription> description);

    D3D9Video* video_; // null for a clone
    std::shared_ptr<krShaderDescription> description_;
};
