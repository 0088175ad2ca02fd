// Seeds of CompiledScriptFuzz, written with the project's XscBuilder: a relay,
// a timer, a particle with delayed events, a camera on a look-at matrix, and
// each node type alone with every pin reachable, entered through its first call
// pin in.
#include "engine/vscript/nodes/krScriptNodes.h"
#include "fuzz/support/SeedFolder.h"
#include "tools/vscript/XscBuilder.h"

namespace
{

XscBuilder Relay()
{
    XscBuilder file;
    file.ExportCallIn("Entry", 1, 0).ExportCallOut("Finished");
    file.Node("krScriptDummy").List({{0, 3}});
    return file;
}

XscBuilder Timer()
{
    XscBuilder file;
    file.ExportCallIn("Entry", 2, 0).ExportCallOut("Finished").ExportDataOut("TimePercentage", 2, 0);
    file.Node("krScriptNumber").Int(30);
    file.Node("krScriptTimer").NoRef().Ref(3, 0).Ref(1, 2);
    file.Node("krScriptOnce").Ref(0, 3);
    return file;
}

// Particles spawned by a timer that starts itself; their events run a random
// choice and read the particle's position into a vector.
XscBuilder Particles()
{
    XscBuilder file;
    file.ExportCallIn("Entry", 2, 0).ExportCallOut("Finished");
    file.Node("krScriptNumber").Int(7);
    file.Node("krScriptTimer").NoRef().Ref(4, 0).Ref(1, 2);
    file.Node("krScriptRandom").List({{0, 3}, {2, 0}});
    file.Node("krScriptParticle").List({{3, 0, 0}, {0, 3, 30}}).Ref(2, 0).Int(60);
    file.Node("krScriptVectorTransform34").Ref(4, 2).Ref(4, 0);
    return file;
}

// A camera looking along a vector from a point, activated at once.
XscBuilder Camera()
{
    XscBuilder file;
    file.ExportCallIn("Entry", 5, 0).ExportDataIn("ObjectContext");
    file.Node("krScriptVector").Vector(0.0f, -1.0f, 2.0f);
    file.Node("krScriptMatrix33LookAt").Ref(1, 7).NoRef();
    file.Node("krScriptMatrix34Combine").Ref(2, 0).Ref(1, 7);
    file.Node("krScriptReal").Float(1.0471976f);
    file.Node("krScriptCamera").Ref(3, 0).Ref(4, 3);
    return file;
}

XscPayload ValuesOf(const krScriptNodeType& type)
{
    XscPayload values;
    for (const krScriptValueField& value : type.values)
    {
        if (value.type == krScriptValueType::String)
            values.String("Fuzz.XSC");
        else
            for (int32_t i = 0; i < ScriptValueFileBytes(value.type); i += 4)
                values.Int(3);
    }
    return values;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    RegisterScriptNodes();
    seeds.Add("relay", Relay().Build());
    seeds.Add("timer", Timer().Build());
    seeds.Add("particles", Particles().Build());
    seeds.Add("camera", Camera().Build());
    for (const krScriptNodeType* type : ScriptNodeCatalogue())
    {
        XscBuilder file = XscFedNodeFile(*type, ValuesOf(*type));
        if (!type->callPinsIn.empty()) file.ExportCallIn("Entry", 1, 0);
        if (!type->dataPinsOut.empty()) file.ExportDataOut("TimePercentage", 1, 0);
        seeds.Add(type->className, file.Build());
    }
    return 0;
}
