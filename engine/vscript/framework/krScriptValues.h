#pragma once
// The values visual-script nodes exchange and keep: their names in scripts and
// node tables, their sizes in compiled files, their defaults (what an unconnected
// data pin reads) and the readers that take them from a compiled file.
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <optional>

class krScheduler;
struct krScriptLoadContext;

enum class krScriptValueType : uint8_t
{
    Dword,
    Float,
    Vertex,
    Matrix33,
    Matrix34,
    Color,
    String,
};

// "dword", "float", "krVertex", "krMatrix33", "krMatrix34", "krColor", "krString".
const char* GetScriptTypeName(krScriptValueType type);
// The type of a name compared without case; none for any other name.
std::optional<krScriptValueType> FindScriptValueType(const krString& name);
// Bytes of a value of the type in memory and in files; 0 for a string, whose
// handle is no value of its own.
int32_t ScriptValueBytes(krScriptValueType type);
// Bytes of a value in a compiled file; a string's are its count and characters.
int32_t ScriptValueFileBytes(krScriptValueType type, const krString& text = krString());

// The defaults never change; unconnected pins copy from them.
struct krScriptDefaultValue
{
    static const int32_t Dword;
    static const float Float;
    static const krVertex Vertex;
    static const krMatrix33 Matrix33;
    static const krMatrix34 Matrix34;
};

// Readers of the value kinds: the type's bytes as they lie in the file.
void ReadValueBytes4(void* value, krScriptLoadContext& context);
void ReadValueBytes16(void* value, krScriptLoadContext& context);
void ReadValueBytes48(void* value, krScriptLoadContext& context);
// A counted string into the krString at value.
void ReadValueString(void* value, krScriptLoadContext& context);

// Data pins out that copy the object they are called on into the value.
void krScriptCopy4(void* object, krScheduler& scheduler, void* value);
void krScriptCopy16(void* object, krScheduler& scheduler, void* value);
void krScriptCopy48(void* object, krScheduler& scheduler, void* value);
