/*
 * Sets the fields of a script value from a value element's attributes. SetScriptValue finds the
 * value type once from the type name, then hands each name/value pair in order to SetAttribute.
 * SetAttribute writes only the field that type uses, so a pair given twice keeps the later one and
 * names that do not fit are ignored. Float text is read as a double and narrowed by NarrowToFloat.
 */
#include "engine/vscript/compiler/krScriptValueAttributes.h"

#include "engine/core/math/krTruncate.h"
#include "engine/vscript/framework/krScriptValues.h"
#include "platform/os/NumberText.h"

#include <cmath>
#include <limits>

namespace
{

// A double beyond the float range becomes an infinity, not an undefined value.
float NarrowToFloat(double value)
{
    // NaN fails both tests and stays NaN; 1e39 becomes +infinity.
    constexpr double kLargest = double(std::numeric_limits<float>::max());
    if (value > kLargest) return std::numeric_limits<float>::infinity();
    if (value < -kLargest) return -std::numeric_limits<float>::infinity();
    return float(value);
}

float ParseFloat(const char* text)
{
    return NarrowToFloat(os::ParseDouble(text));
}

// "00" to "23": the row in the first digit, the column in the second.
bool MatrixCell(const char* name, int rows, int columns, int& row, int& column)
{
    // The name must be exactly two characters, and a non-digit gives a row or column out of range.
    // "12" is row 1, column 2; "13" fits only the 3x4 matrix.
    if (!name[0] || !name[1] || name[2]) return false;
    row = name[0] - '0';
    column = name[1] - '0';
    return row >= 0 && row < rows && column >= 0 && column < columns;
}

int ComponentIndex(const char* name, const char* names)
{
    // Only single-character names match, in lower case or its upper case: "Y" gives 1 in "xyz".
    for (int i = 0; names[i]; ++i)
        if ((name[0] == names[i] || name[0] == names[i] - 'a' + 'A') && name[1] == '\0') return i;
    return -1;
}

void SetAttribute(krScriptValueEntry& value, krScriptValueType type, const char* name, const char* text)
{
    int row = 0;
    int column = 0;
    switch (type)
    {
    case krScriptValueType::Dword:
        if (StrEqualNoCase(name, "Value")) value.dword = os::ParseInt32(text);
        if (StrEqualNoCase(name, "Time")) value.dword = ScriptTimeTicks(text);
        break;
    case krScriptValueType::Float:
        if (StrEqualNoCase(name, "Value")) value.real = ParseFloat(text);
        if (StrEqualNoCase(name, "Angle")) value.real = ScriptAngleRadians(text);
        break;
    case krScriptValueType::Vertex:
        if (const int i = ComponentIndex(name, "xyz"); i >= 0) (&value.vertex.x)[i] = ParseFloat(text);
        break;
    case krScriptValueType::Color:
        if (const int i = ComponentIndex(name, "rgba"); i >= 0) (&value.color.r)[i] = ParseFloat(text);
        break;
    case krScriptValueType::Matrix33:
        if (MatrixCell(name, 3, 3, row, column)) value.matrix33.m[row][column] = ParseFloat(text);
        break;
    case krScriptValueType::Matrix34:
        if (MatrixCell(name, 3, 4, row, column)) value.matrix34.m[row][column] = ParseFloat(text);
        break;
    case krScriptValueType::String:
        if (StrEqualNoCase(name, "Value")) value.text = krString::FromUtf8(text);
        break;
    }
}

} // namespace

void SetScriptValue(krScriptValueEntry& value, const char** attributes)
{
    const std::optional<krScriptValueType> type = FindScriptValueType(value.typeName);
    if (!type) return;
    for (const char** pair = attributes; pair[0] && pair[1]; pair += 2)
        SetAttribute(value, *type, pair[0], pair[1]);
}

int32_t ScriptTimeTicks(const char* seconds)
{
    // 1.5 seconds gives 90 ticks; 0.01 gives 0.6, truncated to 0.
    return TruncateToInt32(os::ParseDouble(seconds) * 60.0);
}

float ScriptAngleRadians(const char* degrees)
{
    return ParseFloat(degrees) * float(3.1415927 / 180.0);
}
