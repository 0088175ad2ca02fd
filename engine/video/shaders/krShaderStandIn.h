#pragma once
// Stand-in for the shader objects until shader descriptions are read and
// compiled: a shader is a parameter block with a description only when its file
// was found, and nothing is read, compiled or bound. Delete with the other
// stand-ins of this folder.
#include "engine/video/krShaderParamsStandIn.h"

#include <cstdint>
#include <memory>
#include <vector>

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

    // What the device's draws step through (krShaderDrawStandIn.cpp): styles
    // that a test sets, each drawn in its number of fragments for every pass key.
    struct StyleStandIn
    {
        int32_t styleId = 0;
        bool valid = true;
        int32_t fragments = 1;
    };
    // The index of the first style with the id; -1 when there is none.
    int32_t FindStyle(int32_t styleId) const;
    // False for a style that is not there or does not validate.
    bool Validate(int32_t passKey, int32_t style);
    int32_t FragmentCount(int32_t passKey, int32_t style) const;
    // Uploads the constants that changed.
    void ApplyFragment(int32_t passKey, int32_t fragment, int32_t style);
    // The program-wide parts of the device's operations of those names.
    static void SetShaderDetail(int32_t level);
    static void ReloadShaderDescriptions();

    std::vector<StyleStandIn> Styles{StyleStandIn{}};
    int32_t CurrentStyle = 0;
    int32_t AppliedFragments = 0;
    static inline int32_t ShaderDetailLevel = 0;
    static inline int32_t DescriptionReloads = 0;

private:
    D3D9Video* video_;
    std::unique_ptr<krShaderDescription> description_;
};
