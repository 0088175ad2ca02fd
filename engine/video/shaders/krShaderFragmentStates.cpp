/*
 * Maps attribute names of the Fragment and Stencil elements onto fields of krShaderFragment
 * through two constant tables of name and setter. SetNamed scans a table in order and runs the
 * setter of the first row whose name matches. Most setters are instances of Set, which assigns one
 * field from one parse function, so a new state needs only a new row. ApplyColorWriteRule works
 * apart from the tables and rewrites a fragment whose blend would leave the target unchanged.
 */
#include "engine/video/shaders/krShaderFragmentStates.h"

#include "engine/video/shaders/krRenderStateNames.h"
#include "engine/video/shaders/krShaderParams.h"
#include "engine/video/shaders/krShaderValueText.h"

#include <span>

namespace
{
using StateSetter = void (*)(krShaderFragment&, const krString&);

struct NamedState
{
    const char16_t* name;
    StateSetter set;
};

// Any nonzero number gives 1: "2" and "-1" give 1, and "0" gives 0.
uint8_t ReadSwitch(const krString& value)
{
    return ReadShaderInt(value) != 0 ? 1 : 0;
}

uint8_t ReadByte(const krString& value)
{
    // Keeps the low eight bits: "300" gives 44 and "-1" gives 255.
    return uint8_t(uint32_t(ReadShaderInt(value)) & 0xFF);
}

// Field is a pointer to a member of the fragment, and Rule is any function that takes the value
// text. Its result is converted to the field's type.
template <auto Field, auto Rule> void Set(krShaderFragment& fragment, const krString& value)
{
    fragment.*Field = Rule(value);
}

void SetCulling(krShaderFragment& fragment, const krString& value)
{
    // Words other than these three leave the earlier culling value in place.
    if (value.EqualsW(u"CCW"))
        fragment.Culling = 3;
    else if (value.EqualsW(u"CW"))
        fragment.Culling = 2;
    else if (value.EqualsW(u"None"))
        fragment.Culling = 1;
}

constexpr int32_t kProjectedCoordinates = 0x100;

// The value is ignored, so even TSSProject0="0" sets the flag.
template <int Stage> void SetProjected(krShaderFragment& fragment, const krString&)
{
    fragment.TextureTransformFlags[Stage] |= kProjectedCoordinates;
}

// ORs instead of assigning, so on one stage this and SetProjected combine in either order:
// TSSTransform0="2" with TSSProject0 gives 0x102.
template <int Stage> void AddCoordinateCount(krShaderFragment& fragment, const krString& value)
{
    fragment.TextureTransformFlags[Stage] |= ReadShaderInt(value);
}

using F = krShaderFragment;

// Names are compared whole, so "StencilEnable" never matches a "StencilEnable2" attribute. Every
// row has its own name.
constexpr NamedState kFragmentStates[] = {
    {u"ZWrite", Set<&F::ZWrite, ReadSwitch>},
    {u"SeperateAlphaBlend", Set<&F::SeperateAlphaBlend, ReadSwitch>},
    {u"SrcBlendAlpha", Set<&F::SrcBlendAlpha, ParseBlendFactor>},
    {u"DestBlendAlpha", Set<&F::DestBlendAlpha, ParseBlendFactor>},
    {u"BlendOpAlpha", Set<&F::BlendOpAlpha, ParseBlendOp>},
    {u"AlphaBlend", Set<&F::AlphaBlend, ReadSwitch>},
    {u"SrcBlend", Set<&F::SrcBlend, ParseBlendFactor>},
    {u"DestBlend", Set<&F::DestBlend, ParseBlendFactor>},
    {u"BlendOp", Set<&F::BlendOp, ParseBlendOp>},
    {u"ZTest", Set<&F::ZTest, ParseCompareFunc>},
    {u"AlphaTest", Set<&F::AlphaTest, ParseCompareFunc>},
    {u"RefAlpha", Set<&F::RefAlpha, ReadByte>},
    {u"StencilEnable", Set<&F::StencilEnable, ReadSwitch>},
    {u"StencilFail", Set<&F::StencilFail, ParseStencilOp>},
    {u"StencilZFail", Set<&F::StencilZFail, ParseStencilOp>},
    {u"StencilPass", Set<&F::StencilPass, ParseStencilOp>},
    {u"StencilTest", Set<&F::StencilTest, ParseCompareFunc>},
    {u"StencilEnable2", Set<&F::StencilEnable2, ReadSwitch>},
    {u"StencilFail2", Set<&F::StencilFail2, ParseStencilOp>},
    {u"StencilZFail2", Set<&F::StencilZFail2, ParseStencilOp>},
    {u"StencilPass2", Set<&F::StencilPass2, ParseStencilOp>},
    {u"StencilTest2", Set<&F::StencilTest2, ParseCompareFunc>},
    {u"RefStencilID", Set<&F::RefStencilID, krShaderParams::IdOf>},
    {u"RefStencil", Set<&F::RefStencil, ReadByte>},
    {u"StencilMask", Set<&F::StencilMask, ReadByte>},
    {u"StencilWriteMask", Set<&F::StencilWriteMask, ReadByte>},
    {u"Culling", SetCulling},
    {u"ZBias", Set<&F::ZBias, ReadShaderFloat>},
    {u"ZSlopeBias", Set<&F::ZSlopeBias, ReadShaderFloat>},
    {u"TSSProject0", SetProjected<0>},
    {u"TSSProject1", SetProjected<1>},
    {u"TSSProject2", SetProjected<2>},
    {u"TSSProject3", SetProjected<3>},
    {u"TSSTransform0", AddCoordinateCount<0>},
    {u"TSSTransform1", AddCoordinateCount<1>},
    {u"TSSTransform2", AddCoordinateCount<2>},
    {u"TSSTransform3", AddCoordinateCount<3>},
};

// These rows write the same fields as the Stencil rows of the fragment table, so either spelling
// sets the field, and the value set last stays.
constexpr NamedState kStencilStates[] = {
    {u"Enable", Set<&F::StencilEnable, ReadSwitch>},
    {u"Fail", Set<&F::StencilFail, ParseStencilOp>},
    {u"ZFail", Set<&F::StencilZFail, ParseStencilOp>},
    {u"Pass", Set<&F::StencilPass, ParseStencilOp>},
    {u"Test", Set<&F::StencilTest, ParseCompareFunc>},
    {u"Enable2", Set<&F::StencilEnable2, ReadSwitch>},
    {u"Fail2", Set<&F::StencilFail2, ParseStencilOp>},
    {u"ZFail2", Set<&F::StencilZFail2, ParseStencilOp>},
    {u"Pass2", Set<&F::StencilPass2, ParseStencilOp>},
    {u"Test2", Set<&F::StencilTest2, ParseCompareFunc>},
    {u"RefID", Set<&F::RefStencilID, krShaderParams::IdOf>},
    {u"Ref", Set<&F::RefStencil, ReadByte>},
    {u"Mask", Set<&F::StencilMask, ReadByte>},
    {u"WriteMask", Set<&F::StencilWriteMask, ReadByte>},
};

// A linear scan. When no name matches it returns false and leaves the fragment untouched.
bool SetNamed(std::span<const NamedState> states, krShaderFragment& fragment, const krString& name,
              const krString& value)
{
    for (const NamedState& state : states)
        if (name.EqualsW(state.name))
        {
            state.set(fragment, value);
            return true;
        }
    return false;
}

// The blend factor values the colour-write rule tests SrcBlend and DestBlend against.
constexpr int32_t kBlendZero = 1;
constexpr int32_t kBlendOne = 2;
} // namespace

bool SetFragmentState(krShaderFragment& fragment, const krString& name, const krString& value)
{
    return SetNamed(kFragmentStates, fragment, name, value);
}

bool SetStencilState(krShaderFragment& fragment, const krString& name, const krString& value)
{
    return SetNamed(kStencilStates, fragment, name, value);
}

void ApplyColorWriteRule(krShaderFragment& fragment, bool deviceMasksColorWrites)
{
    // Only this exact case is rewritten: AlphaBlend 1, SrcBlend 1 and DestBlend 2 on a device that
    // masks writes. The fragment then gets ColorWriteMask 0 and AlphaBlend 0. Any other factor
    // pair, or a device without masking, leaves the fragment as it is.
    if (fragment.AlphaBlend == 1 && fragment.SrcBlend == kBlendZero && fragment.DestBlend == kBlendOne &&
        deviceMasksColorWrites)
    {
        fragment.ColorWriteMask = 0;
        fragment.AlphaBlend = 0;
    }
}
