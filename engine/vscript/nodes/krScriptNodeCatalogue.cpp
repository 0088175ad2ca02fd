/*
 * Collects the 44 node type descriptions into one fixed, ordered list and registers them.
 * ScriptNodeCatalogue fills a static array from the per-type accessors on its first call and hands
 * out a span over it. Both RegisterScriptNodes overloads walk that span in order, and the overload
 * without arguments targets the program-wide registry.
 */
#include "engine/vscript/framework/krScriptNodeRegistry.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptNodes.h"

#include <array>

std::span<const krScriptNodeType* const> ScriptNodeCatalogue()
{
    // The count 44 has to match the list. More entries fail to compile, and fewer leave null
    // pointers at the end, which the registration loop would dereference.
    static const std::array<const krScriptNodeType*, 44> catalogue = {
        &ScriptDummyType(),
        &ScriptOnceType(),
        &ScriptBlockType(),
        &ScriptAND2Type(),
        &ScriptRandomType(),
        &ScriptTimerType(),
        &ScriptParticleType(),
        &ScriptProfileType(),
        &ScriptLuaType(),
        &ScriptInstantiateType(),
        &ScriptNumberType(),
        &ScriptNumberAddType(),
        &ScriptNumberSubType(),
        &ScriptNumberMulType(),
        &ScriptNumberDivType(),
        &ScriptNumberModType(),
        &ScriptRandomNumberType(),
        &ScriptRealType(),
        &ScriptRealAddType(),
        &ScriptRealSubType(),
        &ScriptRealMulType(),
        &ScriptRealDivType(),
        &ScriptRealInterpolateType(),
        &ScriptRandomRealType(),
        &ScriptVectorType(),
        &ScriptVectorAddType(),
        &ScriptVectorSubType(),
        &ScriptVectorMulType(),
        &ScriptVectorDivType(),
        &ScriptVectorInterpolateType(),
        &ScriptVectorTransform33Type(),
        &ScriptVectorTransform34Type(),
        &ScriptRandomVectorBoxType(),
        &ScriptRandomVectorCircleType(),
        &ScriptRandomVectorSphereType(),
        &ScriptMatrix33Type(),
        &ScriptMatrix33MulType(),
        &ScriptMatrix33InterpolateType(),
        &ScriptMatrix33LookAtType(),
        &ScriptMatrix34Type(),
        &ScriptMatrix34MulType(),
        &ScriptMatrix34InterpolateType(),
        &ScriptMatrix34CombineType(),
        &ScriptCameraType(),
    };
    // The array is static, so the returned span stays valid for the rest of the program.
    return catalogue;
}

void RegisterScriptNodes(krScriptNodeRegistry& registry)
{
    // A type is inserted only when the registry has no entry for its class id. Entries already
    // there, from this list or elsewhere, are left as they are.
    for (const krScriptNodeType* type : ScriptNodeCatalogue())
        if (!registry.Contains(ScriptClassIdOf(type->className))) registry.Insert(*type);
}

void RegisterScriptNodes()
{
    // The same walk, run over the registry that krScriptNodeRegistry::Global() returns.
    RegisterScriptNodes(krScriptNodeRegistry::Global());
}
