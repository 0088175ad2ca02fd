// The number (32-bit integer) and real (float) nodes: the two holders with their
// Set and Get pins, arithmetic, interpolation and random draws. Integer results
// wrap; the cases C leaves undefined have a result of their own here.
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptPullNodes.h"

#include <climits>
#include <cstddef>

namespace
{

// Toward zero; NaN and values outside the 32-bit range give INT_MIN.
int32_t TruncateScriptReal(float value)
{
    // The test is written negated so that NaN fails it, because every comparison with NaN is
    // false. 2147483648.0f is exactly 2^31, so that bound is excluded. For example, 3e9f gives
    // INT32_MIN and -7.9f gives -7.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
    return int32_t(value);
}

// State of the two holder nodes: one value of T, zero when made, which the Set pins overwrite and
// the Get pins convert on the way out.
template <class T> struct krScriptHolderState
{
    T value{};
};

// The caller must point at a float, the type declared for the pin this serves.
float ReadScriptReal(const void* value)
{
    return *static_cast<const float*>(value);
}

int32_t ReadScriptNumber(const void* value)
{
    return *static_cast<const int32_t*>(value);
}

void NumberSetNumber(void* node, krScheduler&, void* value)
{
    static_cast<krScriptHolderState<int32_t>*>(node)->value = ReadScriptNumber(value);
}
void NumberSetReal(void* node, krScheduler&, void* value)
{
    // A real stored into a number holder is truncated, so 2.9 stores 2 and -2.9 stores -2.
    static_cast<krScriptHolderState<int32_t>*>(node)->value = TruncateScriptReal(ReadScriptReal(value));
}
void NumberGetNumber(void* node, krScheduler&, void* value)
{
    WriteScriptValue(value, static_cast<krScriptHolderState<int32_t>*>(node)->value);
}
void NumberGetReal(void* node, krScheduler&, void* value)
{
    // Conversion to float rounds above 2^24 in magnitude, so 16777217 reads back as 16777216.
    WriteScriptValue(value, float(static_cast<krScriptHolderState<int32_t>*>(node)->value));
}

void RealSetNumber(void* node, krScheduler&, void* value)
{
    // The integer becomes the nearest float, which rounds the same way above 2^24.
    static_cast<krScriptHolderState<float>*>(node)->value = float(ReadScriptNumber(value));
}
void RealSetReal(void* node, krScheduler&, void* value)
{
    static_cast<krScriptHolderState<float>*>(node)->value = ReadScriptReal(value);
}
void RealGetNumber(void* node, krScheduler&, void* value)
{
    // Truncation happens on each read; the stored float keeps its fraction.
    WriteScriptValue(value, TruncateScriptReal(static_cast<krScriptHolderState<float>*>(node)->value));
}
void RealGetReal(void* node, krScheduler&, void* value)
{
    WriteScriptValue(value, static_cast<krScriptHolderState<float>*>(node)->value);
}

// Shared layout of both holders: no pins in, the four Set/Get pins out, and one value field
// "Data". The statics belong to each T, so a second call with the same T returns the type built by
// the first, whatever className and dataOuts it passes.
template <class T>
const krScriptNodeType& ScriptHolderType(const char* className, const krScriptDataPinOut (&dataOuts)[4])
{
    using State = krScriptHolderState<T>;
    static const krScriptValueField values[] = {
        ScriptValue("Data", ScriptTypeOf<T>(), offsetof(State, value))};
    static const krScriptNodeType type = MakeScriptNodeType<State>(className, {}, {}, {}, dataOuts, values);
    return type;
}

int32_t NumberAdd(const int32_t& a, const int32_t& b)
{
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing a signed int, so INT32_MAX + 1
    // gives INT32_MIN.
    return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t NumberSub(const int32_t& a, const int32_t& b)
{
    return int32_t(uint32_t(a) - uint32_t(b));
}
int32_t NumberMul(const int32_t& a, const int32_t& b)
{
    return int32_t(uint32_t(a) * uint32_t(b));
}
// By 0 gives 0; INT_MIN / -1 gives INT_MIN, its remainder 0.
int32_t NumberDiv(const int32_t& a, const int32_t& b)
{
    if (b == 0) return 0;
    // Division by -1 is done as wrapped negation, which avoids the overflowing INT32_MIN / -1 in a
    // / b.
    if (b == -1) return NumberSub(0, a);
    return a / b;
}
int32_t NumberMod(const int32_t& a, const int32_t& b)
{
    // Returning 0 for -1 keeps INT32_MIN % -1 out of the division. Otherwise % takes the sign of
    // a, so -7 % 3 is -1.
    if (b == 0 || b == -1) return 0;
    return a % b;
}

float RealAdd(const float& a, const float& b)
{
    return a + b;
}
float RealSub(const float& a, const float& b)
{
    return a - b;
}
float RealMul(const float& a, const float& b)
{
    return a * b;
}
float RealDiv(const float& a, const float& b)
{
    // There is no zero check: IEEE rules give infinity, or NaN for 0/0.
    return a / b;
}
float RealInterpolate(const float& a, const float& b, const float& t)
{
    // t is clamped first, so t 1.5 yields b. With a 2, b 6 and t 0.25 the result is 2 + 4 * 0.25 =
    // 3.
    return a + (b - a) * ClampScriptInterpolation(t);
}

// In [Offset, Offset + |Range|) whatever the sign of Range; Range 0 gives Offset.
int32_t RandomNumber(uint32_t& seed, const int32_t& offset, const int32_t& range)
{
    // The seed advances on each read of the pin. The draw is the new seed's magnitude as a signed
    // number, in [0, 2^31].
    const uint32_t draw = ScriptSeedMagnitude(NextScriptSeed(seed));
    // -10 and 10 both give a span of 10.
    const uint32_t span = ScriptSeedMagnitude(uint32_t(range));
    // For example, Offset 5, Range -10 and draw 23 give 23 % 10 = 3, so the result is 8. The
    // addition wraps like NumberAdd.
    return span == 0 ? offset : int32_t(uint32_t(offset) + draw % span);
}

// In [Offset, Offset + Range], both ends included.
float RandomReal(uint32_t& seed, const float& offset, const float& range)
{
    // A negative Range gives [Offset + Range, Offset]. Offset 1, Range 4 and a unit draw of 0.5
    // give 3.
    return offset + DrawScriptUnit(seed) * range;
}

// Value-type tags used for the holder pins below.
constexpr krScriptValueType kNumber = krScriptValueType::Dword;
constexpr krScriptValueType kReal = krScriptValueType::Float;

} // namespace

const krScriptNodeType& ScriptNumberType()
{
    // Each entry names the pin, its handler and the value type the handler reads or writes; table
    // order is pin order.
    static const krScriptDataPinOut dataOuts[4] = {{"SetNumber", &NumberSetNumber, kNumber},
                                                   {"SetReal", &NumberSetReal, kReal},
                                                   {"GetNumber", &NumberGetNumber, kNumber},
                                                   {"GetReal", &NumberGetReal, kReal}};
    return ScriptHolderType<int32_t>("krScriptNumber", dataOuts);
}

const krScriptNodeType& ScriptRealType()
{
    static const krScriptDataPinOut dataOuts[4] = {{"SetNumber", &RealSetNumber, kNumber},
                                                   {"SetReal", &RealSetReal, kReal},
                                                   {"GetNumber", &RealGetNumber, kNumber},
                                                   {"GetReal", &RealGetReal, kReal}};
    return ScriptHolderType<float>("krScriptReal", dataOuts);
}

const krScriptNodeType& ScriptNumberAddType()
{
    // Data0 and Data1 are read in that order, and the sum goes out on GetNumber.
    return ScriptPullType<&NumberAdd>("krScriptNumberAdd", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptNumberSubType()
{
    return ScriptPullType<&NumberSub>("krScriptNumberSub", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptNumberMulType()
{
    return ScriptPullType<&NumberMul>("krScriptNumberMul", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptNumberDivType()
{
    return ScriptPullType<&NumberDiv>("krScriptNumberDiv", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptNumberModType()
{
    return ScriptPullType<&NumberMod>("krScriptNumberMod", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptRandomNumberType()
{
    // RandomNumber takes the seed first, so this is the seeded kind, and each node gets its own
    // seed from FirstScriptSeed.
    return ScriptPullType<&RandomNumber>("krScriptRandomNumber", {"Offset", "Range"});
}
const krScriptNodeType& ScriptRealAddType()
{
    return ScriptPullType<&RealAdd>("krScriptRealAdd", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptRealSubType()
{
    return ScriptPullType<&RealSub>("krScriptRealSub", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptRealMulType()
{
    return ScriptPullType<&RealMul>("krScriptRealMul", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptRealDivType()
{
    return ScriptPullType<&RealDiv>("krScriptRealDiv", {"Data0", "Data1"});
}
const krScriptNodeType& ScriptRealInterpolateType()
{
    // The third input, T, is a real and is read after the two endpoints.
    return ScriptPullType<&RealInterpolate>("krScriptRealInterpolate", {"Data0", "Data1", "T"});
}
const krScriptNodeType& ScriptRandomRealType()
{
    // Output pin GetReal; each read makes one draw.
    return ScriptPullType<&RandomReal>("krScriptRandomReal", {"Offset", "Range"});
}
