#pragma once
// What a visual-script node type is: its class name, the size of its state, the
// factory that builds the state in a script's block and its five pin tables. A
// table entry's index is the pin's index in compiled files. A node has no object
// of its own: its state is a plain record inside its script's block.
#include "engine/vscript/framework/krScriptPins.h"
#include "engine/vscript/framework/krScriptValues.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

struct krScriptLoadContext;
struct krScriptNodeType;

// Reads one pin or value of a node from the file into its field of the state.
using krScriptFieldReader = void (*)(void* field, krScriptLoadContext& context);

struct krScriptCallPinIn
{
    const char* name;
    krScriptCallMethod method;
};

struct krScriptCallPinOut
{
    const char* name;
    size_t position;
    krScriptFieldReader reader;
    // 0: one krScheduledEvent; 1: a krScriptCallList.
    int32_t isList;
};

struct krScriptDataPinIn
{
    const char* name;
    size_t position;
    krScriptFieldReader reader;
    krScriptValueType type;
};

struct krScriptDataPinOut
{
    const char* name;
    krScriptDataMethod accessor;
    krScriptValueType type;
};

struct krScriptValueField
{
    const char* name;
    krScriptValueType type;
    size_t position;
    krScriptFieldReader reader;
};

class krScriptNodeFactory
{
public:
    // Each returns the state size. Construct builds the state in place (a null
    // address only asks the size); Shutdown withdraws what the node has pending
    // in the scheduler and may run any number of times; Destruct releases what
    // the state owns without freeing its memory.
    virtual int32_t Construct(void* address) const = 0;
    virtual int32_t Shutdown(void* address, krScheduler& scheduler) const = 0;
    virtual int32_t Destruct(void* address) const = 0;
    // Binds the pins and reads the values; the same for every node type.
    virtual void Load(void* address, const krScriptNodeType& type, krScriptLoadContext& context) const;

protected:
    ~krScriptNodeFactory() = default;
};

struct krScriptNodeType
{
    const krScriptNodeFactory* factory = nullptr;
    int32_t stateSize = 0;
    const char* className = nullptr;
    std::span<const krScriptCallPinIn> callPinsIn;
    std::span<const krScriptCallPinOut> callPinsOut;
    std::span<const krScriptDataPinIn> dataPinsIn;
    std::span<const krScriptDataPinOut> dataPinsOut;
    std::span<const krScriptValueField> values;
};

// The pins of a node's payload in table order: call pins out, data pins in, values.
void LoadScriptNode(void* address, const krScriptNodeType& type, krScriptLoadContext& context);

// States follow each other in the block, so each takes a multiple of the largest
// alignment a state needs.
inline constexpr size_t kScriptStateAlignment = 8;

template <class State> constexpr int32_t ScriptStateSize()
{
    static_assert(alignof(State) <= kScriptStateAlignment);
    return int32_t((sizeof(State) + kScriptStateAlignment - 1) & ~(kScriptStateAlignment - 1));
}

// The factory of a state type: construction is the state's default constructor,
// shutting down its Shutdown(krScheduler&) when it has one, destruction its
// destructor.
template <class State> class krScriptStateFactory final : public krScriptNodeFactory
{
public:
    int32_t Construct(void* address) const override
    {
        if (address) new (address) State();
        return ScriptStateSize<State>();
    }
    int32_t Shutdown(void* address, krScheduler& scheduler) const override
    {
        if constexpr (requires(State & state) { state.Shutdown(scheduler); })
            static_cast<State*>(address)->Shutdown(scheduler);
        return ScriptStateSize<State>();
    }
    int32_t Destruct(void* address) const override
    {
        static_cast<State*>(address)->~State();
        return ScriptStateSize<State>();
    }
};

// Positions are taken with offsetof, which plain records allow.
template <class State>
krScriptNodeType MakeScriptNodeType(const char* className, std::span<const krScriptCallPinIn> callPinsIn,
                                    std::span<const krScriptCallPinOut> callPinsOut,
                                    std::span<const krScriptDataPinIn> dataPinsIn,
                                    std::span<const krScriptDataPinOut> dataPinsOut,
                                    std::span<const krScriptValueField> values)
{
    static_assert(std::is_standard_layout_v<State>);
    static const krScriptStateFactory<State> factory;
    return {&factory, ScriptStateSize<State>(), className, callPinsIn, callPinsOut, dataPinsIn, dataPinsOut,
            values};
}

// Table entries with the reader their kind takes.
krScriptCallPinOut ScriptCallOut(const char* name, size_t position);
krScriptCallPinOut ScriptCallOutList(const char* name, size_t position);
// A list whose targets may carry delays: its node schedules them itself and
// withdraws them when it shuts down.
krScriptCallPinOut ScriptTimedCallOutList(const char* name, size_t position);
krScriptDataPinIn ScriptDataIn(const char* name, size_t position, krScriptValueType type);
krScriptValueField ScriptValue(const char* name, krScriptValueType type, size_t position);
