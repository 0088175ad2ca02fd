// Nodes that route and gate calls: the fan-out relay, the one-shot, the gate,
// the two-input join and the random choice.
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptSeed.h"

#include <cstddef>

namespace
{

struct krScriptDummyState
{
    // A call list, not a single pin: DummyCall fires every connection.
    krScriptCallList pinOut;
};

struct krScriptOnceState
{
    bool fired = false;
    // A single pin; FireLastCallPin fires it.
    krScheduledEvent pinOut = UnconnectedCallPin();
};

struct krScriptBlockState
{
    bool blocked = false;
    krScheduledEvent pinOut = UnconnectedCallPin();
};

struct krScriptAND2State
{
    bool got0 = false;
    bool got1 = false;
    krScheduledEvent pinOut = UnconnectedCallPin();
};

struct krScriptRandomState
{
    // Each Random node carries its own seed, starting from FirstScriptSeed.
    uint32_t seed = FirstScriptSeed();
    krScriptCallList pinOut;
};

void DummyCall(void* node, krScheduler& scheduler)
{
    // Fires every connection of PinOut, passing 0 as the last argument.
    static_cast<krScriptDummyState*>(node)->pinOut.FireAll(scheduler, 0);
}

void OnceCall(void* node, krScheduler& scheduler)
{
    auto* once = static_cast<krScriptOnceState*>(node);
    if (once->fired) return;
    // Set first: a Call that comes back while PinOut runs does nothing.
    once->fired = true;
    FireLastCallPin(once->pinOut, scheduler);
}

void OnceReset(void* node, krScheduler&)
{
    // Only lets the next Call fire again; a PinOut already running is not stopped.
    static_cast<krScriptOnceState*>(node)->fired = false;
}

void BlockCall(void* node, krScheduler& scheduler)
{
    auto* gate = static_cast<krScriptBlockState*>(node);
    // Block and Unblock only flip the flag: a Call that arrives while the gate is blocked is
    // dropped, not held for later.
    if (!gate->blocked) FireLastCallPin(gate->pinOut, scheduler);
}

void BlockBlock(void* node, krScheduler&)
{
    static_cast<krScriptBlockState*>(node)->blocked = true;
}

void BlockUnblock(void* node, krScheduler&)
{
    static_cast<krScriptBlockState*>(node)->blocked = false;
}

void AND2Call0(void* node, krScheduler& scheduler)
{
    auto* join = static_cast<krScriptAND2State*>(node);
    // Each input latches its own flag, and the output fires when the second of the two arrives. It
    // also fires on every later Call0 or Call1 until Reset, so Call0, Call1, Call1 fires twice.
    join->got0 = true;
    if (join->got1) FireLastCallPin(join->pinOut, scheduler);
}

void AND2Call1(void* node, krScheduler& scheduler)
{
    auto* join = static_cast<krScriptAND2State*>(node);
    join->got1 = true;
    if (join->got0) FireLastCallPin(join->pinOut, scheduler);
}

void AND2Reset(void* node, krScheduler&)
{
    // Clears both latches, so both inputs must arrive again before the next firing.
    auto* join = static_cast<krScriptAND2State*>(node);
    join->got0 = false;
    join->got1 = false;
}

void RandomCall(void* node, krScheduler& scheduler)
{
    auto* random = static_cast<krScriptRandomState*>(node);
    const size_t count = random->pinOut.Count();
    // With no connections nothing fires and the seed is not advanced, which also keeps the modulo
    // below from dividing by zero.
    if (count == 0) return;
    // Picks the connection whose index is the next seed's magnitude modulo the count; for example,
    // a magnitude of 7 with 3 connections fires connection 1.
    random->pinOut.Fire(ScriptSeedMagnitude(NextScriptSeed(random->seed)) % count, scheduler, 0);
}

} // namespace

const krScriptNodeType& ScriptDummyType()
{
    static const krScriptCallPinIn callIns[] = {{"Call", &DummyCall}};
    // Dummy and Random declare PinOut with ScriptCallOutList because they fire many connections;
    // the other flow nodes use ScriptCallOut.
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOutList("PinOut", offsetof(krScriptDummyState, pinOut))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptDummyState>("krScriptDummy", callIns, callOuts, {}, {}, {});
    return type;
}

const krScriptNodeType& ScriptOnceType()
{
    static const krScriptCallPinIn callIns[] = {{"Call", &OnceCall}, {"Reset", &OnceReset}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOut("PinOut", offsetof(krScriptOnceState, pinOut))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptOnceState>("krScriptOnce", callIns, callOuts, {}, {}, {});
    return type;
}

const krScriptNodeType& ScriptBlockType()
{
    static const krScriptCallPinIn callIns[] = {
        {"Call", &BlockCall}, {"Block", &BlockBlock}, {"Unblock", &BlockUnblock}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOut("PinOut", offsetof(krScriptBlockState, pinOut))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptBlockState>("krScriptBlock", callIns, callOuts, {}, {}, {});
    return type;
}

const krScriptNodeType& ScriptAND2Type()
{
    static const krScriptCallPinIn callIns[] = {
        {"Call0", &AND2Call0}, {"Call1", &AND2Call1}, {"Reset", &AND2Reset}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOut("PinOut", offsetof(krScriptAND2State, pinOut))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptAND2State>("krScriptAND2", callIns, callOuts, {}, {}, {});
    return type;
}

const krScriptNodeType& ScriptRandomType()
{
    static const krScriptCallPinIn callIns[] = {{"Call", &RandomCall}};
    static const krScriptCallPinOut callOuts[] = {
        ScriptCallOutList("PinOut", offsetof(krScriptRandomState, pinOut))};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptRandomState>("krScriptRandom", callIns, callOuts, {}, {}, {});
    return type;
}
