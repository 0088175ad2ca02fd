#include "engine/vscript/framework/krScriptValues.h"

#include "engine/vscript/framework/krScriptLoadContext.h"

#include <array>
#include <cstring>

namespace
{
// The names are listed in the enum's order, so an enum value indexes its name and a name's index
// converts back to the enum.
constexpr std::array<const char*, 7> kTypeNames = {"dword",      "float",   "krVertex", "krMatrix33",
                                                   "krMatrix34", "krColor", "krString"};
} // namespace

const int32_t krScriptDefaultValue::Dword = 0;
const float krScriptDefaultValue::Float = 0.0f;
const krVertex krScriptDefaultValue::Vertex = krVertex::Zero;
const krMatrix33 krScriptDefaultValue::Matrix33 = krMatrix33::Identity;
const krMatrix34 krScriptDefaultValue::Matrix34 = krMatrix34::Identity;

const char* GetScriptTypeName(krScriptValueType type)
{
    return kTypeNames[size_t(type)];
}

std::optional<krScriptValueType> FindScriptValueType(const krString& name)
{
    // The first match in enum order wins.
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (name.EqualsUtf8(kTypeNames[i])) return krScriptValueType(i);
    return std::nullopt;
}

int32_t ScriptValueBytes(krScriptValueType type)
{
    switch (type)
    {
    case krScriptValueType::Dword:
    case krScriptValueType::Float:
        return 4;
    case krScriptValueType::Vertex:
    case krScriptValueType::Color:
        return 16;
    case krScriptValueType::Matrix33:
    case krScriptValueType::Matrix34:
        return 48;
    case krScriptValueType::String:
        break;
    }
    return 0;
}

int32_t ScriptValueFileBytes(krScriptValueType type, const krString& text)
{
    // A string counts 4 bytes of length plus its characters, so "abc" takes 7. Every other type
    // counts its in-memory size.
    return type == krScriptValueType::String ? 4 + text.Length() : ScriptValueBytes(type);
}

// The bytes go unconverted into the node's state, so the file's layout of a value must match its
// layout in memory.
void ReadValueBytes4(void* value, krScriptLoadContext& context)
{
    context.stream.Read(value, 4);
}

void ReadValueBytes16(void* value, krScriptLoadContext& context)
{
    context.stream.Read(value, 16);
}

void ReadValueBytes48(void* value, krScriptLoadContext& context)
{
    context.stream.Read(value, 48);
}

void ReadValueString(void* value, krScriptLoadContext& context)
{
    *static_cast<krString*>(value) = context.stream.ReadString();
}

// The copiers never use the scheduler; they copy the value's bytes from the object into the
// reader's buffer.
void krScriptCopy4(void* object, krScheduler&, void* value)
{
    std::memcpy(value, object, 4);
}

void krScriptCopy16(void* object, krScheduler&, void* value)
{
    std::memcpy(value, object, 16);
}

void krScriptCopy48(void* object, krScheduler&, void* value)
{
    std::memcpy(value, object, 48);
}
