#pragma once
// Stand-in for the shader objects until shader descriptions are read and
// compiled: a shader is a parameter block with a description only when its file
// was found, and nothing is read, compiled or bound. Delete with the other
// stand-ins of this folder.
#include "engine/video/krShaderParamsStandIn.h"

#include <memory>

class D3D9Video;
class krPropertyTable;

// What the device's LoadShader returns.
class krShader : public krShaderParams
{
public:
    // Forgets what was resolved through the parent chain.
    virtual void ResetBindings() = 0;
    // The description's file; empty without one.
    virtual krString GetName() const = 0;
};

struct krShaderDescription
{
    krString Path;
};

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
    krString GetName() const override;

    const krShaderDescription* GetDescription() const { return description_.get(); }

private:
    D3D9Video* video_;
    std::unique_ptr<krShaderDescription> description_;
};
