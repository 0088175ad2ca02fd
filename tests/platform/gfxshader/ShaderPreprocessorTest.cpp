/*
 * Runs ShaderPreprocessor end to end. Caller macros are first defined into a ShaderMacros table,
 * then the source, named "test.hlsl", is run with an optional in-memory include handler. The
 * output tokens are turned back into text and kept next to the full diagnostics text. Most checks
 * compare the output with blanks removed, so only token order counts, and find messages by
 * substring, including the "file(line): error:" prefix where location matters. The include tests
 * also use MemoryIncludes to confirm that each opened file is closed again, on error paths too.
 */
#include "platform/gfxshader/ShaderPreprocessor.h"

#include "tests/platform/gfxshader/ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace gfx
{
namespace
{

using test::MemoryIncludes;
using test::Squeeze;

// Result of one run: the success flag, the output as text, and every diagnostic joined into one
// string.
struct Preprocessed
{
    bool ok = false;
    std::string text;
    std::string messages;
};

// Caller macros are defined in the given order, so a repeated name ends up with its last value. A
// null includes pointer runs without an include handler.
Preprocessed Preprocess(const std::string& source, MemoryIncludes* includes = nullptr,
                        std::vector<std::pair<std::string, std::string>> macros = {})
{
    ShaderDiagnostics diagnostics;
    ShaderMacros table;
    for (const auto& [name, value] : macros)
        EXPECT_TRUE(table.DefineFromText(name, value, diagnostics));
    ShaderTokens tokens;
    Preprocessed result;
    result.ok = ShaderPreprocessor(table, includes, diagnostics).Run(source, "test.hlsl", tokens);
    result.text = ShaderTokensToText(tokens);
    result.messages = diagnostics.Text();
    return result;
}

// Expected results follow C: a macro is not re-expanded inside its own expansion ("foo" gives
// "foo+1", and a/b stop after one step each). A function-like name without "(" stays as it is, "#"
// escapes the quotes of its argument, "##" with an empty side leaves the other side, a
// backslash-newline joins lines and comments vanish.
TEST(ShaderPreprocessor, ExpandsMacrosAsC)
{
    const struct
    {
        const char* source;
        const char* expected; // without blanks
    } cases[] = {
        {"#define N 4\nfloat a[N];", "floata[4];"},
        {"#define MUL(a, b) ((a) * (b))\nMUL(x + 1, y)", "((x+1)*(y))"},
        {"#define MUL(a, b) a * b\nMUL(1,\n  2)", "1*2"},
        {"#define ID(x) x\nID(ID(3))", "3"},
        {"#define F(x) x\nF + 1", "F+1"},
        {"#define foo foo + 1\nfoo", "foo+1"},
        {"#define a b\n#define b a\na b", "ab"},
        {"#define f(x) x * g\n#define g f\nf(2)(3)", "2*f(3)"},
        {"#define f(x) x\n#define g f\ng(2)", "2"},
        {"#define STR(x) #x\nSTR(a \"b\")", "\"a\\\"b\\\"\""},
        {"#define CAT(a, b) a##b\nCAT(tex, 2D) CAT(, x) CAT(y, )", "tex2Dxy"},
        {"#define CAT3(a, b, c) a ## b ## c\nCAT3(float, 4, x4)", "float4x4"},
        {"#define EMPTY()\n[EMPTY()]", "[]"},
        {"#define A 1\n#undef A\nA", "A"},
        {"#define SUM 1 + \\\n 2\nSUM", "1+2"},
        {"int /* a\n comment */ x; // rest\n", "intx;"},
        {"#define NEG -1\nx-NEG", "x--1"},
    };
    for (const auto& c : cases)
    {
        const Preprocessed result = Preprocess(c.source);
        EXPECT_TRUE(result.ok) << c.source << "\n" << result.messages;
        EXPECT_EQ(Squeeze(result.text), c.expected) << c.source;
    }
    // Tokens that met only through expansion stay apart in the program text.
    EXPECT_NE(Preprocess("#define NEG -1\nx-NEG").text.find("- -1"), std::string::npos);
}

// Three runs pick different branches: with no macros the #else and #ifndef parts apply; with A=1
// the #elif applies; with A=3 and B defined the first branch and #ifdef B apply. "UNDEFINED_NAME"
// counts as false here even though the bare evaluator rejects names, and the "#elif 1/0" after a
// taken branch must not be evaluated, or the run would fail with division by zero.
TEST(ShaderPreprocessor, ChoosesConditionalBranches)
{
    const char* source = "#if defined(A) && A > 2\n"
                         "big\n"
                         "#elif defined A\n"
                         "small\n"
                         "#else\n"
                         "none\n"
                         "#endif\n"
                         "#ifdef B\n"
                         "b\n"
                         "#endif\n"
                         "#ifndef B\n"
                         "notb\n"
                         "#if 1\n"
                         "nested\n"
                         "#endif\n"
                         "#endif\n"
                         "#if UNDEFINED_NAME\n"
                         "never\n"
                         "#elif (1 << 3) == 8\n"
                         "shift\n"
                         "#elif 1/0\n"
                         "skipped\n"
                         "#endif\n";
    EXPECT_EQ(Squeeze(Preprocess(source).text), "nonenotbnestedshift");
    EXPECT_EQ(Squeeze(Preprocess(source, nullptr, {{"A", "1"}}).text), "smallnotbnestedshift");
    // B is given an empty value, which still counts as defined for #ifdef and #ifndef.
    EXPECT_EQ(Squeeze(Preprocess(source, nullptr, {{"A", "3"}, {"B", ""}}).text), "bigbshift");
    // A later caller macro replaces an earlier one of the same name.
    EXPECT_EQ(Squeeze(Preprocess(source, nullptr, {{"A", "3"}, {"A", "1"}}).text), "smallnotbnestedshift");
}

// Inside a false block, #error, an #include of a missing file, an unknown directive and a 1/0
// condition are all ignored. The nested #if/#endif must still be counted so that the right #else
// is found.
TEST(ShaderPreprocessor, SkipsDirectivesInsideInactiveBlocks)
{
    const Preprocessed result =
        Preprocess("#if 0\n#error not here\n#include \"none.h\"\n#bogus\n#if 1/0\n#endif\n"
                   "#else\nyes\n#endif\n");
    EXPECT_TRUE(result.ok) << result.messages;
    EXPECT_EQ(Squeeze(result.text), "yes");
}

TEST(ShaderPreprocessor, KeepsPragmasAndLineStructure)
{
    const Preprocessed result =
        Preprocess("#pragma pack_matrix(row_major)\n#pragma warning(disable: 3205)\nx\n"
                   "#define Y 1\ny Y\n");
    ASSERT_TRUE(result.ok) << result.messages;
    // Compared exactly, not squeezed, because the line structure is the point of this test.
    EXPECT_EQ(result.text, "#pragma pack_matrix(row_major)\n#pragma warning(disable: 3205)\nx\n\ny 1\n");
}

TEST(ShaderPreprocessor, ReadsIncludesThroughTheCaller)
{
    MemoryIncludes includes;
    includes.files["common.h"] = "#pragma once\n#include <system.h>\nfloat4 Common;\n#define FROM_COMMON 1\n";
    includes.files["system.h"] = "float4 System;";
    const std::string source = "#include \"common.h\"\n#if FROM_COMMON\nok\n#endif\n";
    const Preprocessed result = Preprocess(source, &includes);
    ASSERT_TRUE(result.ok) << result.messages;
    EXPECT_EQ(Squeeze(result.text), "#pragmaoncefloat4System;float4Common;ok");
    ASSERT_EQ(includes.opened, (std::vector<std::string>{"common.h", "system.h"}));
    EXPECT_EQ(includes.kinds,
              (std::vector<ShaderIncludeKind>{ShaderIncludeKind::Local, ShaderIncludeKind::System}));
    // Pointer identity: the parent data handed to the nested Open must be exactly the buffer that
    // the handler returned for common.h.
    EXPECT_EQ(includes.parents[1], includes.files["common.h"].data());
    EXPECT_EQ(includes.openCount, 0); // every opened include was closed
}

// A macro that expands to a quoted string may stand as the include name.
TEST(ShaderPreprocessor, IncludeNameMayComeFromAMacro)
{
    MemoryIncludes includes;
    includes.files["lighting.h"] = "lit";
    const Preprocessed result = Preprocess("#define HEADER \"lighting.h\"\n#include HEADER\n", &includes);
    ASSERT_TRUE(result.ok) << result.messages;
    EXPECT_EQ(Squeeze(result.text), "lit");
}

TEST(ShaderPreprocessor, ReportsMalformedDirectives)
{
    MemoryIncludes includes;
    includes.files["self.h"] = "#include \"self.h\"\n";
    includes.files["open.h"] = "#if 1\n";
    includes.files["close.h"] = "#endif\n";
    const struct
    {
        const char* source;
        const char* error;
    } cases[] = {
        {"#include \"missing.h\"\n", "test.hlsl(1): error: cannot open include file 'missing.h'"},
        {"#include missing.h\n", "#include expects"},
        {"#include \"self.h\"\n", "self.h(1): error: #include nested too deeply"},
        {"\n#if 1\nx\n", "test.hlsl(2): error: #if without #endif"},
        {"#endif\n", "#endif without #if"},
        {"#if 1\n#else\n#else\n#endif\n", "#else after #else"},
        {"#if 1\n#else\n#elif 1\n#endif\n", "#elif after #else"},
        {"#include \"open.h\"\n#endif\n", "open.h(1): error: #if without #endif"},
        {"#if 1\n#include \"close.h\"\n", "close.h(1): error: #endif without #if"},
        {"#error shader needs \"PS20\"\n", "#error shader needs \"PS20\""},
        {"#bogus\n", "invalid preprocessor directive '#bogus'"},
        {"#define\n", "macro name missing"},
        {"#define F(a, a) a\n", "invalid parameter list"},
        {"#define F(a, ...) a\n", "invalid parameter list"},
        {"#define F(a) ## a\n", "'##' cannot stand"},
        {"#define F(a, b) a\nF(1)\n", "macro 'F' expects 2 arguments, given 1"},
        {"#define F(a) a\nF(1\n", "unterminated argument list"},
        {"#define CAT(a, b) a##b\nCAT(+, /)\n", "does not give a valid token"},
        {"#if\n#endif\n", "#if: constant expression expected"},
        {"#if 1 / 0\n#endif\n", "division by zero"},
        {"#if defined(\n#endif\n", "'defined' needs a macro name"},
        {"#ifdef\n#endif\n", "macro name missing in #ifdef"},
        {"x /* never closed\n", "unterminated comment"},
        {"\"never closed\n", "unterminated string"},
    };
    for (const auto& c : cases)
    {
        const Preprocessed result = Preprocess(c.source, &includes);
        EXPECT_FALSE(result.ok) << c.source;
        EXPECT_NE(result.messages.find(c.error), std::string::npos) << c.source << " gave:\n"
                                                                    << result.messages;
        // Checked after each failing case, so early exits must still close every include they
        // opened.
        EXPECT_EQ(includes.openCount, 0) << c.source;
    }
}

// Each M(i) expands to two copies of M(i+1), so M0 would grow to 2^30 tokens; the run must stop at
// a size limit instead.
TEST(ShaderPreprocessor, StopsRunawayExpansion)
{
    std::string source;
    for (int level = 0; level < 30; ++level)
        source += "#define M" + std::to_string(level) + " M" + std::to_string(level + 1) + " M" +
                  std::to_string(level + 1) + "\n";
    source += "M0\n";
    const Preprocessed result = Preprocess(source);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.messages.find("macro expansion too large"), std::string::npos) << result.messages;
}

// Every file includes the next one twice: within the depth limit, but 2^30 files.
TEST(ShaderPreprocessor, StopsAnIncludeTreeThatDoublesAtEveryLevel)
{
    // The depth stays within the nesting limit, but the number of opens doubles at each level; the
    // run must stop once the count of included files passes 1024.
    MemoryIncludes includes;
    for (int level = 0; level < 30; ++level)
    {
        const std::string next = "#include \"f" + std::to_string(level + 1) + "\"\n";
        includes.files["f" + std::to_string(level)] = next + next;
    }
    includes.files["f30"] = "x\n";
    const Preprocessed result = Preprocess("#include \"f0\"\n", &includes);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.messages.find("more than 1024 files included"), std::string::npos) << result.messages;
    EXPECT_EQ(includes.openCount, 0);
}

// A caller macro name must be an identifier, so one starting with a digit or containing a blank is
// refused. A value that does not lex, such as an unterminated string, is refused too.
TEST(ShaderPreprocessor, RejectsBadCallerMacros)
{
    ShaderDiagnostics diagnostics;
    ShaderMacros table;
    EXPECT_FALSE(table.DefineFromText("2BAD", "1", diagnostics));
    EXPECT_FALSE(table.DefineFromText("A B", "1", diagnostics));
    EXPECT_FALSE(table.DefineFromText("Q", "\"open", diagnostics));
    EXPECT_NE(diagnostics.Text().find("invalid macro name '2BAD'"), std::string::npos);
    EXPECT_NE(diagnostics.Text().find("invalid value of macro 'Q'"), std::string::npos);
}

} // namespace
} // namespace gfx
