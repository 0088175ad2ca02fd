/*
 * Checks the integer and real arithmetic nodes, the number and real holders, and the random draw
 * nodes. Each node is loaded alone through LoadFedNode, fed by data-pin index and read by pin
 * name. Cases run in tables, and a new node is loaded for each case so earlier feeds do not carry
 * over.
 */
#include "engine/vscript/nodes/krScriptSeed.h"
#include "tests/engine/vscript/nodes/krScriptFedNode.h"

#include <climits>
#include <cmath>
#include <limits>

namespace
{

using ScriptNumberNodesTest = ScriptTest;

TEST_F(ScriptNumberNodesTest, IntegerArithmeticWrapsAndTruncatesWithAResultForEveryInput)
{
    struct Case
    {
        const char* className;
        int32_t a;
        int32_t b;
        int32_t result;
    };
    // Add wraps INT_MAX + 1 to INT_MIN and Mul wraps 65536 * 65536 = 2^32 to 0. Div truncates
    // toward zero (-7 / 2 = -3), and the remainder takes the sign of the dividend (-7 % 2 = -1, 7
    // % -2 = 1). Dividing by zero gives 0, while INT_MIN / -1 gives INT_MIN and INT_MIN % -1 gives
    // 0.
    const Case cases[] = {
        {"krScriptNumberAdd", INT_MAX, 1, INT_MIN},
        {"krScriptNumberSub", INT_MIN, 1, INT_MAX},
        {"krScriptNumberMul", 65536, 65536, 0},
        {"krScriptNumberDiv", -7, 2, -3},
        {"krScriptNumberDiv", 7, -2, -3},
        {"krScriptNumberDiv", 7, 0, 0},
        {"krScriptNumberDiv", INT_MIN, -1, INT_MIN},
        {"krScriptNumberMod", -7, 2, -1},
        {"krScriptNumberMod", 7, -2, 1},
        {"krScriptNumberMod", 7, 0, 0},
        {"krScriptNumberMod", INT_MIN, -1, 0},
    };
    for (const Case& test : cases)
    {
        FedNode node = LoadFedNode(*this, test.className);
        node.Feed(0, test.a).Feed(1, test.b);
        EXPECT_EQ(node.Get<int32_t>("GetNumber"), test.result)
            << test.className << " " << test.a << ", " << test.b;
    }
    for (const char* className : {"krScriptNumberAdd", "krScriptNumberSub", "krScriptNumberMul"})
    {
        // Unconnected pins read 0.
        FedNode node = LoadFedNode(*this, className);
        // The default of 9 shows that a 0 really came from the node.
        EXPECT_EQ(node.Get<int32_t>("GetNumber", 9), 0) << className;
    }
}

TEST_F(ScriptNumberNodesTest, RealArithmeticFollowsIEEEAndInterpolationClamps)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* className;
        float a;
        float b;
        float result;
    };
    // Real division follows IEEE: 1 / 0 is infinity and -1 / 0 is negative infinity.
    const Case cases[] = {
        {"krScriptRealAdd", 1.5f, 2.0f, 3.5f},  {"krScriptRealSub", 1.5f, 2.0f, -0.5f},
        {"krScriptRealMul", 1.5f, 2.0f, 3.0f},  {"krScriptRealDiv", 1.0f, 0.0f, inf},
        {"krScriptRealDiv", -1.0f, 0.0f, -inf},
    };
    for (const Case& test : cases)
    {
        FedNode node = LoadFedNode(*this, test.className);
        node.Feed(0, test.a).Feed(1, test.b);
        EXPECT_EQ(node.Get<float>("GetReal"), test.result) << test.className;
    }
    // Unfed inputs read 0, so the node computes 0 / 0, which is NaN.
    EXPECT_TRUE(std::isnan(LoadFedNode(*this, "krScriptRealDiv").Get<float>("GetReal")));

    FedNode lerp = LoadFedNode(*this, "krScriptRealInterpolate");
    lerp.Feed(0, 10.0f).Feed(1, 20.0f);
    // With t unconnected the result is the first input.
    EXPECT_EQ(lerp.Get<float>("GetReal"), 10.0f);
    // t is clamped to [0, 1]: -1 gives 10, 3 gives 20, and 0.25 gives 10 + 0.25 * 10 = 12.5.
    for (const auto& [t, result] : {std::pair{-1.0f, 10.0f}, {0.25f, 12.5f}, {3.0f, 20.0f}})
    {
        lerp.Feed(2, t);
        EXPECT_EQ(lerp.Get<float>("GetReal"), result) << t;
    }
}

XscPayload NumberData(int32_t value)
{
    XscPayload payload;
    payload.Int(value);
    return payload;
}

XscPayload RealData(float value)
{
    XscPayload payload;
    payload.Float(value);
    return payload;
}

// Reals become numbers toward zero; what has no number becomes INT_MIN.
TEST_F(ScriptNumberNodesTest, HoldersConvertBetweenNumbersAndReals)
{
    // Holds 5, so GetReal gives 5.0.
    FedNode number = LoadFedNode(*this, "krScriptNumber", NumberData(5));
    EXPECT_EQ(number.Get<float>("GetReal"), 5.0f);
    const std::pair<float, int32_t> truncations[] = {{2.9f, 2},
                                                     {-2.9f, -2},
                                                     {3e9f, INT_MIN},
                                                     {-3e9f, INT_MIN},
                                                     {std::numeric_limits<float>::quiet_NaN(), INT_MIN}};
    for (const auto& [real, expected] : truncations)
    {
        // Set goes through ReadDataOut, where the Set pin reads the value it is handed.
        number.Set("SetReal", real);
        EXPECT_EQ(number.Get<int32_t>("GetNumber"), expected) << real;
    }
    number.Set("SetNumber", int32_t(-8));
    EXPECT_EQ(number.Get<float>("GetReal"), -8.0f);

    FedNode real = LoadFedNode(*this, "krScriptReal", RealData(2.5f));
    // 2.5 truncates toward zero to 2, and infinity below gives INT_MIN.
    EXPECT_EQ(real.Get<int32_t>("GetNumber"), 2);
    real.Set("SetNumber", int32_t(7));
    EXPECT_EQ(real.Get<float>("GetReal"), 7.0f);
    real.Set("SetReal", std::numeric_limits<float>::infinity());
    EXPECT_EQ(real.Get<int32_t>("GetNumber"), INT_MIN);
}

TEST_F(ScriptNumberNodesTest, RandomDrawsFollowTheNodesOwnSeed)
{
    for (const int32_t range : {5, -5})
    {
        // Reseeded before each load, so both nodes start from seed 0 and the range's sign shows as
        // having no effect on the draws.
        SeedScriptNodesAtZero();
        FedNode draw = LoadFedNode(*this, "krScriptRandomNumber");
        draw.Feed(0, int32_t(10)).Feed(1, range);
        std::vector<int32_t> draws;
        for (int i = 0; i < 4; ++i)
            draws.push_back(draw.Get<int32_t>("GetNumber"));
        EXPECT_EQ(draws, (std::vector<int32_t>{13, 12, 14, 12})) << range;
    }
    FedNode offsetOnly = LoadFedNode(*this, "krScriptRandomNumber");
    // With the range unconnected, the draw is the offset itself, even INT_MIN.
    offsetOnly.Feed(0, INT_MIN);
    EXPECT_EQ(offsetOnly.Get<int32_t>("GetNumber"), INT_MIN);

    SeedScriptNodesAtZero();
    FedNode real = LoadFedNode(*this, "krScriptRandomReal");
    real.Feed(1, 1.0f);
    EXPECT_FLOAT_EQ(real.Get<float>("GetReal"), 0.23606797f);
    FedNode fixed = LoadFedNode(*this, "krScriptRandomReal");
    // With only the first real fed and the second unconnected, the result is exactly 1.0.
    fixed.Feed(0, 1.0f);
    EXPECT_EQ(fixed.Get<float>("GetReal"), 1.0f);

    // The top raw value tested maps to exactly 1.0 and the next one down to the largest float
    // below 1; the magnitude of 0x80000000 comes out as 2147483648 unsigned.
    EXPECT_EQ(ScriptSeedUnit(0xFFFFFF80u), 1.0f);
    EXPECT_EQ(ScriptSeedUnit(0xFFFFFF7Fu), 0.99999994f);
    EXPECT_EQ(ScriptSeedMagnitude(0x80000000u), 2147483648u);
}

} // namespace
