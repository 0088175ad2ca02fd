/*
 * Stores a vector as a userdata block of four floats and gives scripts arithmetic through
 * metamethods: every operation reads its operands with CheckScriptVector and returns a new block
 * from PushScriptVector, except set, which changes the block in place. The block holds no
 * resource, so collecting it only checks its type.
 */
#include "engine/app/scripttypes/krScriptVectorType.h"

#include "engine/app/scripttypes/krScriptType.h"

#include <cmath>

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krVectorScript
{

int Construct(lua_State* state)
{
    const float x = CheckScriptFloat(state, 1);
    const float y = CheckScriptFloat(state, 2);
    const float z = CheckScriptFloat(state, 3);
    PushScriptVector(state, x, y, z);
    return 1;
}

int Collect(lua_State* state)
{
    CheckScriptVector(state, 1);
    return 0;
}

int ToString(lua_State* state)
{
    const float* v = CheckScriptVector(state, 1)->v;
    // Each float is widened to lua_Number, the type that lua_pushfstring reads for %f.
    lua_pushfstring(state, "(%f, %f, %f)", lua_Number(v[0]), lua_Number(v[1]), lua_Number(v[2]));
    return 1;
}

int Set(lua_State* state)
{
    float* v = CheckScriptVector(state, 1)->v;
    // Arguments 2 to 4 are x, y and z; each component is written as it is read, so an error at
    // argument 4 leaves x and y already changed.
    for (int i = 0; i < 3; ++i)
        v[i] = CheckScriptFloat(state, i + 2);
    return 0;
}

template <int component> int Get(lua_State* state)
{
    lua_pushnumber(state, CheckScriptVector(state, 1)->v[component]);
    return 1;
}

int Magnitude(lua_State* state)
{
    const float* v = CheckScriptVector(state, 1)->v;
    // The sum of squares is formed in float before sqrt; (3, 4, 0) gives 5.
    lua_pushnumber(state, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    return 1;
}

// Both operands must be vectors, so vector + 1 raises the type error on argument 2.
template <class Combine> int Componentwise(lua_State* state, Combine combine)
{
    const float* a = CheckScriptVector(state, 1)->v;
    const float* b = CheckScriptVector(state, 2)->v;
    PushScriptVector(state, combine(a[0], b[0]), combine(a[1], b[1]), combine(a[2], b[2]));
    return 1;
}

int Add(lua_State* state)
{
    return Componentwise(state, [](float a, float b) { return a + b; });
}

int Subtract(lua_State* state)
{
    return Componentwise(state, [](float a, float b) { return a - b; });
}

// The vector must be on the left.
int Scale(lua_State* state, float factor)
{
    const float* v = CheckScriptVector(state, 1)->v;
    PushScriptVector(state, v[0] * factor, v[1] * factor, v[2] * factor);
    return 1;
}

int Multiply(lua_State* state)
{
    CheckScriptVector(state, 1);
    return Scale(state, CheckScriptFloat(state, 2));
}

// By the reciprocal, so a vector divided by s is the vector times 1/s.
int Divide(lua_State* state)
{
    CheckScriptVector(state, 1);
    // Dividing by 0 gives a factor of infinity, following float rules.
    return Scale(state, 1.0f / CheckScriptFloat(state, 2));
}

int Negate(lua_State* state)
{
    const float* v = CheckScriptVector(state, 1)->v;
    // Subtracting from 0.0f gives +0 for a zero component, where unary minus would give -0.
    PushScriptVector(state, 0.0f - v[0], 0.0f - v[1], 0.0f - v[2]);
    return 1;
}

constexpr krScriptCommand kMethods[] = {
    {"__gc", &Collect},        {"__tostring", &ToString}, {"set", &Set},
    {"getx", &Get<0>},         {"gety", &Get<1>},         {"getz", &Get<2>},
    {"magnitude", &Magnitude}, {"__add", &Add},           {"__sub", &Subtract},
    {"__mul", &Multiply},      {"__div", &Divide},        {"__unm", &Negate},
};

} // namespace krVectorScript

void RegisterVectorType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptVectorType, "vector", krVectorScript::kMethods,
                       &krVectorScript::Construct);
}

krScriptVector* PushScriptVector(lua_State* state, float x, float y, float z)
{
    // The fourth float stays 0 from the block's value-initialisation.
    krScriptVector* vector = NewScriptBlock<krScriptVector>(state, kScriptVectorType);
    vector->v[0] = x;
    vector->v[1] = y;
    vector->v[2] = z;
    return vector;
}

krScriptVector* CheckScriptVector(lua_State* state, int index)
{
    return CheckScriptBlock<krScriptVector>(state, index, kScriptVectorType);
}
