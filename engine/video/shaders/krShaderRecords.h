#pragma once
// What a shader description file says, as records: styles hold techniques,
// techniques passes, passes fragments; each fragment is one draw with its
// programs, fixed render states and preprocessor definitions. The numbers are
// the graphics device's own render-state values. The reader fills the records;
// validation and drawing read and mark them.
#include "engine/core/base/krString.h"

#include <array>
#include <cstdint>
#include <vector>

class krPixelProgram;
class krVertexProgram;

// An empty Value defines the name with no text.
struct krShaderDefine
{
    krString Name;
    krString Value;
};

struct krShaderFragment
{
    uint8_t Valid = 0;
    std::vector<krShaderDefine> Defines;
    // Shared with other fragments; null when the file is missing or did not compile.
    krVertexProgram* VertexProgram = nullptr;
    krPixelProgram* PixelProgram = nullptr;
    int32_t Culling = 3; // counter-clockwise
    float ZBias = 0.0f;
    float ZSlopeBias = 0.0f;
    int32_t ColorWriteMask = 0xF;
    uint8_t ZWrite = 1;
    int32_t ZTest = 4;     // less or equal
    int32_t AlphaTest = 8; // always: alpha testing off
    uint8_t RefAlpha = 255;
    uint8_t StencilEnable = 0;
    int32_t StencilFail = 1; // keep
    int32_t StencilZFail = 1;
    int32_t StencilPass = 1;
    int32_t StencilTest = 8;
    uint8_t StencilEnable2 = 0; // two-sided
    int32_t StencilFail2 = 1;
    int32_t StencilZFail2 = 1;
    int32_t StencilPass2 = 1;
    int32_t StencilTest2 = 8;
    uint8_t RefStencil = 255;
    uint8_t StencilMask = 255;
    uint8_t StencilWriteMask = 255;
    // A parameter whose value replaces RefStencil; 0xFFFFFFFF for none.
    uint32_t RefStencilID = 0xFFFFFFFF;
    uint8_t AlphaBlend = 0;
    int32_t SrcBlend = 5;  // source alpha
    int32_t DestBlend = 6; // inverse source alpha
    uint8_t SeperateAlphaBlend = 0;
    int32_t SrcBlendAlpha = 2;  // one
    int32_t DestBlendAlpha = 1; // zero
    int32_t BlendOpAlpha = 1;   // add
    int32_t BlendOp = 1;
    // Texture stages 0 to 3.
    std::array<int32_t, 4> TextureTransformFlags{};
    // Parameters holding the user clip planes, plane i from entry i.
    std::vector<uint32_t> ClipPlanes;

    // What the last application of the fixed states above depended on, with
    // the device's state mark after it: while all match, they are still set.
    struct AppliedStates
    {
        uint64_t mark = 0;
        uint32_t stencilRef = 0;
        bool mirrored = false;
        bool separateAlpha = false;
    };
    mutable AppliedStates Applied;
};

struct krShaderPass
{
    // The render-pass key a renderer asks for.
    int32_t Index = 0;
    uint8_t Valid = 0;
    std::vector<krShaderFragment> Fragments;
};

struct krShaderTechnique
{
    // The shader detail level it serves; -1 for any.
    int32_t DetailID = -1;
    uint8_t Valid = 0;
    // Starts as the program-wide definitions of the moment it is read.
    std::vector<krShaderDefine> Defines;
    std::vector<krShaderPass> Passes;
};

struct krShaderStyle
{
    krString Name;
    int32_t StyleId = 0;
    std::vector<krShaderTechnique> Techniques;
    // Chosen by validation.
    int32_t SelectedTechnique = 0;
};
