/*
 * Table-driven test of the words that name render states. Each case names a parser, the text it
 * reads, the value it must give and the one console line it must print, or none. Matching ignores
 * letter case but not spaces, and an empty or unknown word gives kUnknownRenderStateWord.
 */
#include "engine/video/shaders/krRenderStateNames.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

using Parse = int32_t (*)(const krString&);

// One row of the table; table is only a label for the failure trace.
struct WordCase
{
    const char* table;
    Parse parse;
    const char16_t* text;
    int32_t value;
    // The console line it prints, if any.
    const char16_t* line;
};

constexpr int32_t kUnknown = kUnknownRenderStateWord;

// Only the texture op and texture arg parsers print a line for an unknown word; the others stay
// silent. An empty word prints with nothing between the two spaces. With Diffuse at 0,
// Diffuse.Complement.Alpha's 0x30 is what its two suffixes add, and Texture.Alpha gives 0x22; a
// bare Alpha is no argument.
const WordCase kCases[] = {
    {"blend factor", ParseBlendFactor, u"Zero", 1, nullptr},
    {"blend factor", ParseBlendFactor, u"srcalpha", 5, nullptr},
    {"blend factor", ParseBlendFactor, u"SRCALPHA", 5, nullptr},
    {"blend factor", ParseBlendFactor, u"BothInvSrcAlpha", 13, nullptr},
    {"blend factor", ParseBlendFactor, u"InvBlendFactor", 15, nullptr},
    {"blend factor", ParseBlendFactor, u"Src Alpha", kUnknown, nullptr},
    {"blend factor", ParseBlendFactor, u"", kUnknown, nullptr},
    {"blend op", ParseBlendOp, u"Add", 1, nullptr},
    {"blend op", ParseBlendOp, u"revsub", 3, nullptr},
    {"blend op", ParseBlendOp, u"Max", 5, nullptr},
    {"blend op", ParseBlendOp, u"Subtract", kUnknown, nullptr},
    {"blend op", ParseBlendOp, u"", kUnknown, nullptr},
    {"compare", ParseCompareFunc, u"Never", 1, nullptr},
    {"compare", ParseCompareFunc, u"lessequal", 4, nullptr},
    {"compare", ParseCompareFunc, u"Always", 8, nullptr},
    {"compare", ParseCompareFunc, u"LE", kUnknown, nullptr},
    {"compare", ParseCompareFunc, u"", kUnknown, nullptr},
    {"stencil op", ParseStencilOp, u"Keep", 1, nullptr},
    {"stencil op", ParseStencilOp, u"SET", 3, nullptr},
    {"stencil op", ParseStencilOp, u"Decr", 8, nullptr},
    {"stencil op", ParseStencilOp, u"Replace", kUnknown, nullptr},
    {"stencil op", ParseStencilOp, u"", kUnknown, nullptr},
    {"texture op", ParseTextureOp, u"Disable", 1, nullptr},
    {"texture op", ParseTextureOp, u"modulate2x", 5, nullptr},
    {"texture op", ParseTextureOp, u"BumpEnvMap", 22, nullptr},
    {"texture op", ParseTextureOp, u"Mad", 25, nullptr},
    {"texture op", ParseTextureOp, u"Lerp", 26, nullptr},
    {"texture op", ParseTextureOp, u"MultiplyAdd", kUnknown, u"BlendOp MultiplyAdd is invalid"},
    {"texture op", ParseTextureOp, u"", kUnknown, u"BlendOp  is invalid"},
    {"texture arg", ParseTextureArg, u"Current", 1, nullptr},
    {"texture arg", ParseTextureArg, u"diffuse", 0, nullptr},
    {"texture arg", ParseTextureArg, u"Texture.Alpha", 0x22, nullptr},
    {"texture arg", ParseTextureArg, u"Diffuse.Complement.Alpha", 0x30, nullptr},
    {"texture arg", ParseTextureArg, u"TFactorTexture", 2, nullptr},
    {"texture arg", ParseTextureArg, u"TempSpecular", 4, nullptr},
    {"texture arg", ParseTextureArg, u"Temp", 5, nullptr},
    {"texture arg", ParseTextureArg, u"Alpha", kUnknown, u"BlendArg Alpha is invalid"},
    {"texture arg", ParseTextureArg, u"", kUnknown, u"BlendArg  is invalid"},
};

TEST(krRenderStateNames, WordsGiveTheirValues)
{
    for (const WordCase& c : kCases)
    {
        // Names the table and word in any failure message.
        SCOPED_TRACE(std::string(c.table) + " " + krString(c.text).ToUtf8());
        // A fresh sink per case, so the lines it sees belong to this parse alone.
        RecordingSink console;
        krConsoleHub::Global()->AddSink(&console);
        EXPECT_EQ(c.parse(krString(c.text)), c.value);
        // A bad word must print exactly the expected line and nothing else.
        if (c.line)
            EXPECT_EQ(console.lines, std::vector<std::u16string>{c.line});
        else
            EXPECT_TRUE(console.lines.empty());
    }
}

} // namespace
