#pragma once
// The shader object the video device's LoadShader returns: a parameter block
// of its own values on a shared, compiled description (one per file and set of
// load-time definitions, kept in a registry while instances use it), with a
// cache per fragment of which parameter entry each program constant reads.
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderDescription.h"

#include <cstdint>
#include <map>
#include <vector>

class krShaderDevice;
class krPropertyTable;

// The caches of one fragment, each empty until its program fills it.
struct krFragmentBindings
{
    krBindingCache VertexConstants;
    krBindingCache PixelConstants;
    krBindingCache StencilRef;
};

struct krPassBindings
{
    int32_t Index = 0; // the pass's key
    std::vector<krFragmentBindings> Fragments;
};

// By style, technique and pass, as the description has them.
using krShaderBindings = std::vector<std::vector<std::vector<krPassBindings>>>;

// The pass one draw runs, looked up once for all of its fragments.
struct krDrawPass
{
    krShaderPass* pass = nullptr;       // null: nothing to draw
    krPassBindings* bindings = nullptr; // null: the instance has no caches for it
    int32_t fragments = 0;
};

// By path and definition text, letter case ignored.
using krShaderRegistry = std::map<krString, krShaderDescription*, krStringLess>;
krShaderRegistry& ShaderDescriptionRegistry();
// "Loaded shader" and "RefCount" lines for every description of the registry.
void PrintLoadedShaders();

class krShaderInstance : public krShader
{
public:
    // Finds the file in the shader folders (saying so when it is not there) and
    // shares or loads its description.
    krShaderInstance(krShaderDevice* device, const krString& name, const krPropertyTable& defines);
    // Leaves the device's list; the last user of a description ends it.
    ~krShaderInstance() override;

    // A different parent drops the bindings first.
    void SetParent(krShaderParams* parent) override;
    void ResetBindings() override;
    // Shares the description, copies the values, has no parent and is not on
    // the device's list.
    krShader* Clone() override;
    bool IsComplete(int32_t unused) override;
    krString GetName() const override;
    void SetValidation(bool strict) override;
    int32_t StyleValidity(int32_t unused, int32_t styleId) override;
    void ApplyAllPasses() override;
    bool IsStyleValid(int32_t styleId) override;
    bool SameDescription(const krShader& other) const override;
    // By the order in which descriptions were made.
    bool SortsBefore(const krShader& other) const override;

    krShaderDescription* GetDescription() const { return Description; }
    // The index of the first style with the id; -1 when there is none.
    int32_t FindStyle(int32_t styleId) const;
    // What the device's draws run for every draw: Validate, FragmentCount,
    // then ApplyFragment before each fragment's draw call. ValidDrawPass is
    // the first two at once (no fragments when validation fails), for the
    // second form of ApplyFragment.
    bool Validate(int32_t passKey, int32_t style);
    int32_t FragmentCount(int32_t passKey, int32_t style) const;
    void ApplyFragment(int32_t passKey, int32_t fragment, int32_t style);
    krDrawPass ValidDrawPass(int32_t passKey, int32_t style);
    void ApplyFragment(const krDrawPass& draw, int32_t fragment);

    // The level new descriptions get; every description chooses its
    // techniques again.
    static void SetShaderDetail(int32_t level);
    static void ReloadShaderDescriptions();
    static inline int32_t ShaderDetailLevel = 0;

    krShaderDescription* Description = nullptr;
    // The style used when a caller names none; -1 without a description.
    int32_t CurrentStyle = -1;
    krShaderBindings Bindings;

private:
    explicit krShaderInstance(krShaderDescription* description);
    void TakeDescription(krShaderDescription* description);
    void BuildBindings();
    bool BindingsMatch() const;
    // The selected technique of the style; -1 when the style or it is absent.
    int32_t SelectedTechnique(int32_t style) const;
    // The pass of the selected technique (or of the one given) and its caches.
    krDrawPass DrawPass(int32_t passKey, int32_t style);
    krDrawPass DrawPass(int32_t passKey, int32_t style, int32_t technique);
    // The caches of the pass; null when the instance has none for it.
    krPassBindings* PassCaches(int32_t style, int32_t technique, int32_t passKey);

    krShaderDevice* device_ = nullptr; // null for a clone
};
