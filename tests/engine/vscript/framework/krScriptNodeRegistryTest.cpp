/*
 * Checks the registry that RegisterScriptNodes fills, which keys each node type by the id
 * ScriptClassIdOf gives for its class name and iterates them in unsigned id order. Insert keeps
 * the first type under an id and reports a clash with false, so a second RegisterScriptNodes call
 * changes nothing. The pin tables of several node types are checked name by name in table order.
 * The root type comes from krScriptMain::NodeType rather than the registry, and its tables are
 * checked index by index.
 */
#include "engine/vscript/framework/krScriptNodeRegistry.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/nodes/krScriptNodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Joins the pins' names with commas, giving the empty string for a table with no pins; it takes
// any range whose elements have a name.
std::string Names(auto pins)
{
    std::string names;
    for (const auto& pin : pins)
        names += std::string(names.empty() ? "" : ",") + pin.name;
    return names;
}

// Null when no type is registered under the name's class id.
const krScriptNodeType* TypeNamed(const krScriptNodeRegistry& registry, const char* className)
{
    return registry.Find(ScriptClassIdOf(className));
}

TEST(ScriptNodeRegistryTest, HoldsTheFortyFourTypesUnderTheirClassIdsInUnsignedOrder)
{
    krScriptNodeRegistry registry;
    RegisterScriptNodes(registry);
    ASSERT_EQ(registry.Types().size(), 44u);
    // Some ids take several seeds of the class-id rule.
    const std::pair<const char*, uint32_t> ids[] = {
        {"krScriptDummy", 0x4C7F196D},          {"krScriptProfile", 0x2CBF1E16},
        {"krScriptRealAdd", 0x4826771A},        {"krScriptRandomNumber", 0x3FA146E5},
        {"krScriptMatrix33LookAt", 0x60D9DA2F}, {"krScriptCamera", 0x3BC3008D}};
    // Finding each type by its literal id checks ScriptClassIdOf and the registry against fixed
    // values.
    for (const auto& [name, id] : ids)
    {
        ASSERT_NE(registry.Find(id), nullptr) << name;
        EXPECT_STREQ(registry.Find(id)->className, name);
    }
    EXPECT_EQ(ScriptClassIdOf("krScriptMain"), 0x5EBC07BFu);
    // krScriptMain has a class id of its own but is not registered; its node type comes from
    // krScriptMain::NodeType instead.
    EXPECT_EQ(registry.Find(0x5EBC07BFu), nullptr);

    std::vector<std::string> first;
    // Types yields entries ordered by id read as an unsigned number; the first eight names pin
    // that order down.
    for (const auto& [id, type] : registry.Types())
        if (first.size() < 8) first.emplace_back(type.className);
    EXPECT_EQ(first,
              (std::vector<std::string>{"krScriptNumberMul", "krScriptBlock", "krScriptRealInterpolate",
                                        "krScriptRandomVectorSphere", "krScriptRealDiv", "krScriptOnce",
                                        "krScriptTimer", "krScriptNumberMod"}));
}

TEST(ScriptNodeRegistryTest, ATakenIdKeepsItsFirstTypeAndASecondRegistrationAddsNothing)
{
    krScriptNodeRegistry registry;
    RegisterScriptNodes(registry);
    const krScriptNodeType* timer = TypeNamed(registry, "krScriptTimer");
    // A copy under the same id but with another stateSize, so a replaced entry would show.
    krScriptNodeType impostor = *timer;
    impostor.stateSize = 4;
    EXPECT_FALSE(registry.Insert(impostor));
    RegisterScriptNodes(registry);
    EXPECT_EQ(registry.Types().size(), 44u);
    // Same pointer: neither the refused Insert nor the second registration moved or replaced the
    // stored entry.
    EXPECT_EQ(TypeNamed(registry, "krScriptTimer"), timer);
    EXPECT_NE(timer->stateSize, 4);
}

// The tables' order is what compiled files index by.
TEST(ScriptNodeRegistryTest, PinTablesKeepTheirOrder)
{
    // Each field is a comma list in table order, empty for a table with no pins.
    struct Row
    {
        const char* className;
        const char* callIns;
        const char* callOuts;
        const char* dataIns;
        const char* dataOuts;
        const char* values;
    };
    const Row rows[] = {
        {"krScriptAND2", "Call0,Call1,Reset", "PinOut", "", "", ""},
        {"krScriptTimer", "Start,Reset", "PrePinOut,PinOut", "Time", "GetPercentage", ""},
        {"krScriptParticle", "Call", "Events,PinOut", "", "GetMatrix34,GetMatrix33,GetPosition", "TTL"},
        {"krScriptInstantiate", "Call", "PinOut", "", "", "FileName"},
        {"krScriptNumber", "", "", "", "SetNumber,SetReal,GetNumber,GetReal", "Data"},
        {"krScriptRealInterpolate", "", "", "Data0,Data1,T", "GetReal", ""},
        {"krScriptVector", "", "", "", "SetX,GetX,SetY,GetY,SetZ,GetZ,SetVector,GetVector", "Data"},
        {"krScriptRandomVectorCircle", "", "", "Offset,Range", "GetVector", ""},
        {"krScriptMatrix34", "", "", "", "GetRotation,GetTranslation,GetMatrix", "Data"},
        {"krScriptMatrix34Combine", "", "", "Rot,Pos", "GetMatrix", ""},
        {"krScriptCamera", "Activate,Deactivate", "", "Matrix,FOV", "", ""},
    };
    krScriptNodeRegistry registry;
    RegisterScriptNodes(registry);
    for (const Row& row : rows)
    {
        const krScriptNodeType* type = TypeNamed(registry, row.className);
        ASSERT_NE(type, nullptr) << row.className;
        EXPECT_EQ(Names(type->callPinsIn), row.callIns) << row.className;
        EXPECT_EQ(Names(type->callPinsOut), row.callOuts) << row.className;
        EXPECT_EQ(Names(type->dataPinsIn), row.dataIns) << row.className;
        EXPECT_EQ(Names(type->dataPinsOut), row.dataOuts) << row.className;
        EXPECT_EQ(Names(type->values), row.values) << row.className;
    }
    const krScriptNodeType& root = krScriptMain::NodeType();
    ASSERT_EQ(root.callPinsIn.size(), 19u);
    EXPECT_STREQ(root.callPinsIn[2].name, "DelRef");
    EXPECT_STREQ(root.callPinsIn[18].name, "OnCall<15>");
    ASSERT_EQ(root.dataPinsOut.size(), 16u);
    EXPECT_STREQ(root.dataPinsOut[15].name, "OnData<15>");
    // Particle's Events call-out is flagged as a list and its PinOut is not; the flag is compared
    // as 1 and 0.
    EXPECT_EQ(TypeNamed(registry, "krScriptParticle")->callPinsOut[0].isList, 1);
    EXPECT_EQ(TypeNamed(registry, "krScriptParticle")->callPinsOut[1].isList, 0);
}

} // namespace
