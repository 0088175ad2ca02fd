/*
 * Maps the words used in description and program files to render-state numbers by a linear scan of
 * fixed word tables. Texture arguments are the exception: they take the first table word the text
 * contains, plus modifier bits.
 */
#include "engine/video/shaders/krRenderStateNames.h"

#include "engine/core/console/krConsoleHub.h"

#include <span>

namespace
{
struct NamedValue
{
    const char16_t* name;
    int32_t value;
};

// Table order matters only for ParseTextureArg; the other parsers stop at the one word that equals
// the text.
constexpr NamedValue kBlendFactors[] = {
    {u"Zero", 1},
    {u"One", 2},
    {u"SrcColor", 3},
    {u"InvSrcColor", 4},
    {u"SrcAlpha", 5},
    {u"InvSrcAlpha", 6},
    {u"DestAlpha", 7},
    {u"InvDestAlpha", 8},
    {u"DestColor", 9},
    {u"InvDestColor", 10},
    {u"SrcAlphaSat", 11},
    {u"BothSrcAlpha", 12},
    {u"BothInvSrcAlpha", 13},
    {u"BlendFactor", 14},
    {u"InvBlendFactor", 15},
};

constexpr NamedValue kBlendOps[] = {
    {u"Add", 1}, {u"Sub", 2}, {u"RevSub", 3}, {u"Min", 4}, {u"Max", 5},
};

constexpr NamedValue kCompareFuncs[] = {
    {u"Never", 1},   {u"Less", 2},     {u"Equal", 3},        {u"LessEqual", 4},
    {u"Greater", 5}, {u"NotEqual", 6}, {u"GreaterEqual", 7}, {u"Always", 8},
};

constexpr NamedValue kStencilOps[] = {
    {u"Keep", 1},    {u"Zero", 2},   {u"Set", 3},  {u"IncrSat", 4},
    {u"DecrSat", 5}, {u"Invert", 6}, {u"Incr", 7}, {u"Decr", 8},
};

// The blend-with-alpha and premodulate operations (12 to 21) have no word.
constexpr NamedValue kTextureOps[] = {
    {u"Disable", 1},
    {u"SelectArg1", 2},
    {u"SelectArg2", 3},
    {u"Modulate", 4},
    {u"Modulate2x", 5},
    {u"Modulate4x", 6},
    {u"Add", 7},
    {u"AddSigned", 8},
    {u"AddSigned2x", 9},
    {u"Subtract", 10},
    {u"AddSmooth", 11},
    {u"BumpEnvMap", 22},
    {u"BumpEnvMapLuminance", 23},
    {u"DotProduct3", 24},
    {u"Mad", 25},
    {u"Lerp", 26},
};

// Tested by containment in this order, so "TFactorTexture" is a texture.
constexpr NamedValue kTextureArgs[] = {
    {u"Current", 1}, {u"Diffuse", 0}, {u"Texture", 2}, {u"Specular", 4}, {u"TFactor", 3}, {u"Temp", 5},
};

// These are added to an argument's value. Both lie above every base value (at most 5), so adding
// them works like setting bits.
constexpr int32_t kAlphaReplicate = 0x20;
constexpr int32_t kComplement = 0x10;

int32_t LookupStateValue(std::span<const NamedValue> table, const krString& text)
{
    for (const NamedValue& entry : table)
        if (text.EqualsW(entry.name)) return entry.value;
    // kUnknownRenderStateWord lies outside every table's values.
    return kUnknownRenderStateWord;
}

bool Contains(const krString& text, const char16_t* word)
{
    // Find yields a position at or past the end when the word does not occur.
    return text.Find(krString(word)) < text.Length();
}
} // namespace

int32_t ParseBlendFactor(const krString& text)
{
    return LookupStateValue(kBlendFactors, text);
}

int32_t ParseBlendOp(const krString& text)
{
    return LookupStateValue(kBlendOps, text);
}

int32_t ParseCompareFunc(const krString& text)
{
    return LookupStateValue(kCompareFuncs, text);
}

int32_t ParseStencilOp(const krString& text)
{
    return LookupStateValue(kStencilOps, text);
}

int32_t ParseTextureOp(const krString& text)
{
    const int32_t value = LookupStateValue(kTextureOps, text);
    if (value == kUnknownRenderStateWord) krConsoleHub::Printf("BlendOp %ls is invalid", text);
    return value;
}

int32_t ParseTextureArg(const krString& text)
{
    // Example: "Texture.Alpha.Complement" matches Texture (2), then adds 0x20 and 0x10 to give
    // 0x32. "Diffuse" alone gives 0, so zero is a valid result, not a failure.
    for (const NamedValue& entry : kTextureArgs)
    {
        if (!Contains(text, entry.name)) continue;
        int32_t value = entry.value;
        if (Contains(text, u".Alpha")) value += kAlphaReplicate;
        if (Contains(text, u".Complement")) value += kComplement;
        return value;
    }
    // Text containing none of the argument words is logged and gives kUnknownRenderStateWord.
    krConsoleHub::Printf("BlendArg %ls is invalid", text);
    return kUnknownRenderStateWord;
}
