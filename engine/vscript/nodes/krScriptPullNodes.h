#pragma once
// What the pulled nodes share: nodes without call pins whose one data pin out
// computes its value when read, from their data pins in read in table order
// (every read passes the scheduler on). Nothing is cached. A node of this kind
// is a function of its inputs, Op(const A&, const B&, ...), or for the random
// nodes Op(seed, const A&, ...) drawing from the node's own seed; the result's
// type names the pin ("GetNumber", "GetReal", "GetVector", "GetMatrix").
#include "engine/core/math/krMatrix.h"
#include "engine/vscript/framework/krScriptNodeType.h"
#include "engine/vscript/nodes/krScriptSeed.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

// x, y and z of a vector, for results that leave its fourth float as the
// reader had it.
struct krScriptXYZ
{
    float x;
    float y;
    float z;
};

template <class T> constexpr krScriptValueType ScriptTypeOf()
{
    if constexpr (std::is_same_v<T, int32_t>) return krScriptValueType::Dword;
    if constexpr (std::is_same_v<T, float>) return krScriptValueType::Float;
    if constexpr (std::is_same_v<T, krVertex> || std::is_same_v<T, krScriptXYZ>)
        return krScriptValueType::Vertex;
    if constexpr (std::is_same_v<T, krMatrix33>) return krScriptValueType::Matrix33;
    if constexpr (std::is_same_v<T, krMatrix34>) return krScriptValueType::Matrix34;
}

template <class T> constexpr const char* ScriptGetterOf()
{
    if constexpr (std::is_same_v<T, int32_t>) return "GetNumber";
    if constexpr (std::is_same_v<T, float>) return "GetReal";
    if constexpr (std::is_same_v<T, krVertex> || std::is_same_v<T, krScriptXYZ>) return "GetVector";
    if constexpr (std::is_same_v<T, krMatrix33> || std::is_same_v<T, krMatrix34>) return "GetMatrix";
}

template <bool Seeded, class... T> struct krScriptPullState
{
    krScriptPullState() { SetDefaults(std::index_sequence_for<T...>{}); }
    template <size_t... I> void SetDefaults(std::index_sequence<I...>)
    {
        (inputs[I].SetDefault(ScriptTypeOf<T>()), ...);
    }

    uint32_t seed = Seeded ? FirstScriptSeed() : 0;
    std::array<krScriptDataLink, sizeof...(T)> inputs;
};

template <auto Op> struct krScriptPull;

template <bool Seeded, class R, class... T> struct krScriptPullOf
{
    using State = krScriptPullState<Seeded, T...>;
    using Result = R;

    // The inputs in table order: a braced list is evaluated from left to right.
    template <size_t... I>
    static std::tuple<T...> Read(State& state, krScheduler& scheduler, std::index_sequence<I...>)
    {
        return std::tuple<T...>{state.inputs[I].template Read<T>(scheduler)...};
    }

    static std::array<krScriptDataPinIn, sizeof...(T)> DataIns(std::initializer_list<const char*> names)
    {
        constexpr krScriptValueType types[] = {ScriptTypeOf<T>()...};
        std::array<krScriptDataPinIn, sizeof...(T)> pins{};
        const char* const* name = names.begin();
        for (size_t i = 0; i < pins.size(); ++i)
            pins[i] = ScriptDataIn(name[i], offsetof(State, inputs) + i * sizeof(krScriptDataLink), types[i]);
        return pins;
    }
};

template <class R, class... T, R (*Op)(const T&...)> struct krScriptPull<Op> : krScriptPullOf<false, R, T...>
{
    static void Get(void* node, krScheduler& scheduler, void* value)
    {
        auto& state = *static_cast<typename krScriptPull::State*>(node);
        const std::tuple<T...> inputs = krScriptPull::Read(state, scheduler, std::index_sequence_for<T...>{});
        WriteScriptValue(value, std::apply(Op, inputs));
    }
};

template <class R, class... T, R (*Op)(uint32_t&, const T&...)>
struct krScriptPull<Op> : krScriptPullOf<true, R, T...>
{
    static void Get(void* node, krScheduler& scheduler, void* value)
    {
        auto& state = *static_cast<typename krScriptPull::State*>(node);
        const std::tuple<T...> inputs = krScriptPull::Read(state, scheduler, std::index_sequence_for<T...>{});
        WriteScriptValue(value,
                         std::apply([&state](const T&... in) { return Op(state.seed, in...); }, inputs));
    }
};

// The node type of Op, its data pins in named in order.
template <auto Op>
const krScriptNodeType& ScriptPullType(const char* className, std::initializer_list<const char*> names)
{
    using Pull = krScriptPull<Op>;
    using Result = typename Pull::Result;
    static const auto dataIns = Pull::DataIns(names);
    static const krScriptDataPinOut dataOuts[] = {
        {ScriptGetterOf<Result>(), &Pull::Get, ScriptTypeOf<Result>()}};
    static const krScriptNodeType type =
        MakeScriptNodeType<typename Pull::State>(className, {}, {}, dataIns, dataOuts, {});
    return type;
}

// t below 0 gives 0, above 1 gives 1; NaN stays NaN.
inline float ClampScriptInterpolation(float t)
{
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;
}

// One draw of a random node: within [0, 1], 1 included.
inline float DrawScriptUnit(uint32_t& seed)
{
    return ScriptSeedUnit(NextScriptSeed(seed));
}
