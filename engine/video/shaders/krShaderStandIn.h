#pragma once
// Stand-in for the shader instances until shader descriptions are loaded and
// compiled: a shader has a description only when its file was found, the
// description holds no records, and nothing is compiled or bound. Delete with
// the other stand-ins of this folder.
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderDescription.h"

#include <cstdint>
#include <memory>
#include <vector>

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
    krShaderInstance(D3D9Video* video, std::shared_ptr<krShaderDescription> description);

    D3D9Video* video_; // null for a clone
    std::shared_ptr<krShaderDescription> description_;
};
