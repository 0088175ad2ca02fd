/*
 * Checks the integer evaluator for preprocessor constant expressions. Each case is lexed into
 * tokens and the trailing line-end token is dropped before evaluation. One table fixes C
 * precedence, literal forms, suffixes, truncating division and two's-complement wraparound. A
 * second table fixes the error text for rejected input, and a third test makes sure deep nesting
 * is refused rather than recursed into.
 */
#include "platform/gfxshader/ShaderExpression.h"
#include "platform/gfxshader/ShaderLexer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gfx
{
namespace
{

bool Evaluate(const std::string& text, int64_t& value, std::string& error)
{
    ShaderDiagnostics diagnostics;
    ShaderTokens tokens;
    // Lexing must succeed even for the cases the evaluator later rejects, so every failure seen by
    // the tests comes from evaluation alone.
    EXPECT_TRUE(LexShaderText(text, 0, diagnostics, tokens));
    // The lexer ends its output with a line-end token; removing it leaves the evaluator only the
    // expression itself.
    tokens.pop_back(); // the line end
    return EvaluateShaderExpression(tokens, value, error);
}

// Worked cases: "5 & 3 | 8 ^ 1" is (5&3) | (8^1) = 1 | 9 = 9; "3 >= 3 == 1" is (3>=3) == 1 = 1;
// "-7 % 3" keeps the dividend's sign, giving -1. The last three rows show that shifts of 64 or
// more give 0, and that INT64_MAX + 1 and INT64_MIN / -1 both wrap to INT64_MIN instead of
// trapping.
TEST(ShaderExpression, FollowsCPrecedenceAndIntegerRules)
{
    const struct
    {
        const char* text;
        int64_t value;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"-1 < 0", 1},
        {"~0", -1},
        {"1 ? 2 : 3", 2},
        {"0 ? 2 : 0 ? 4 : 5", 5},
        {"0x1F", 31},
        {"010", 8},
        {"7 / 2", 3},
        {"-7 % 3", -1},
        {"!0 && 2", 1},
        {"0 || 0", 0},
        {"1 << 4 >> 2", 4},
        {"5 & 3 | 8 ^ 1", 9},
        {"3 >= 3 == 1", 1},
        {"10u + 2L", 12},
        {"1 << 64", 0},
        {"-8 >> 1", -4},
        {"9223372036854775807 + 1", INT64_MIN},
        {"(-9223372036854775807 - 1) / -1", INT64_MIN},
    };
    for (const auto& c : cases)
    {
        int64_t value = 0;
        std::string error;
        EXPECT_TRUE(Evaluate(c.text, value, error)) << c.text << ": " << error;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Errors are matched as substrings of the message. "08" fails because a leading 0 makes the
// literal octal and 8 is no octal digit.
TEST(ShaderExpression, RejectsWhatIsNoIntegerExpression)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 / 0", "division by zero"},
        {"5 % (2 - 2)", "division by zero"},
        {"1.5", "invalid integer"},
        {"08", "invalid integer"},
        {"(1 + 2", "missing ')'"},
        {"1 2", "unexpected '2'"},
        {"", "expected"},
        {"N + 1", "'N' is not a constant"},
        {"1 ? 2", "missing ':'"},
    };
    for (const auto& c : cases)
    {
        int64_t value = 0;
        std::string error;
        EXPECT_FALSE(Evaluate(c.text, value, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

// Both a chain of parentheses and a chain of unary minuses must hit the depth limit; the second
// case checks only that evaluation fails.
TEST(ShaderExpression, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    int64_t value = 0;
    std::string error;
    EXPECT_FALSE(Evaluate(std::string(5000, '(') + "1" + std::string(5000, ')'), value, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
    EXPECT_FALSE(Evaluate(std::string(5000, '-') + "1", value, error));
}

} // namespace
} // namespace gfx
