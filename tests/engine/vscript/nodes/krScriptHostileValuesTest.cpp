// Every node type with every pin fed the same hostile bytes: not-a-number,
// infinities, huge and tiny floats, zero (singular matrices, a zero direction)
// and the most negative integer. Whatever comes out, nothing may be undefined
// (the sanitizers watch the float-to-integer conversions) or left pending.
#include "engine/vscript/nodes/krScriptNodes.h"
#include "engine/vscript/nodes/krScriptProfileOutput.h"
#include "tests/engine/vscript/nodes/krScriptFedNode.h"

#include <array>
#include <cstring>
#include <limits>

namespace
{

using ScriptHostileValuesTest = ScriptTest;

// Repeats the float's 4 bytes twelve times, so a pin of any type up to 48 bytes finds the value in
// every float slot, and integer pins get its bit pattern.
std::array<unsigned char, 48> Filled(float value)
{
    std::array<unsigned char, 48> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4)
        std::memcpy(bytes.data() + i, &value, 4);
    return bytes;
}

// Builds the node's stored values: INT_MIN for each Dword, an empty string for each String, and
// for any other type one float per 4 bytes of its size in the file.
XscPayload ValuesOf(const krScriptNodeType& type, float value)
{
    XscPayload payload;
    for (const krScriptValueField& field : type.values)
    {
        switch (field.type)
        {
        case krScriptValueType::Dword:
            payload.Int(std::numeric_limits<int32_t>::min());
            break;
        case krScriptValueType::String:
            payload.String("");
            break;
        default:
            for (int32_t i = 0; i < ScriptValueFileBytes(field.type); i += 4)
                payload.Float(value);
        }
    }
    return payload;
}

TEST_F(ScriptHostileValuesTest, EveryNodeTypeTakesThemWithoutUndefinedBehaviour)
{
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             1e38f,
                             -1e38f,
                             std::numeric_limits<float>::denorm_min(),
                             0.0f,
                             std::bit_cast<float>(0x80000000u)};
    // A no-op output keeps stopwatch nodes from printing during the sweep; it is reset afterwards.
    SetScriptProfileOutput([](std::string_view) {});
    for (const krScriptNodeType* type : ScriptNodeCatalogue())
        for (const float value : hostile)
        {
            SCOPED_TRACE(type->className);
            // Every type gets a fresh script for every value, so no state carries over between
            // cases.
            FedNode node = LoadFedNode(*this, type->className, ValuesOf(*type, value));
            for (size_t k = 0; k < type->dataPinsIn.size(); ++k)
                node.FeedBytes(k, Filled(value));
            for (const krScriptCallPinIn& pin : type->callPinsIn)
                node.Call(pin.name);
            for (const krScriptDataPinOut& pin : type->dataPinsOut)
                node.Get<std::array<unsigned char, 48>>(pin.name);
            Tick(3);
            krScriptMain::Destroy(&node.Script(), scheduler);
            // One more tick after Destroy processes any work left pending by the destroyed script.
            Tick();
        }
    SetScriptProfileOutput(nullptr);
    // Zero scripts on the stage shows that each destroyed script left it.
    EXPECT_EQ(stage.GetScriptCount(), 0u);
}

} // namespace
