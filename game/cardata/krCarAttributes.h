#pragma once
// How the car files' readers turn attribute values into record fields: the
// conversions of the car files and tables of {attribute name, field setter}
// that a reader applies to the record an element acts on, attribute by
// attribute in document order. Names compare without case.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krXmlAttributes.h"

#include <cstddef>
#include <cstdint>

namespace krCarXml
{
using krXml::Attributes;

// The conversions. Numbers read as the C library reads them in the "C" locale;
// a number that is not finite reads 0, integers saturate at the int32 range.
int32_t ToInt(const char* value);
float ToFloat(const char* value);
// An integer, stored as a float.
float ToIntAsFloat(const char* value);
bool ToBool(const char* value);
// Any non-zero real.
bool ToFloatBool(const char* value);
krString ToString(const char* value);
// Degrees to radians, in single precision.
float ToDegrees(const char* value);
float ToSquared(const char* value);
float ToNegated(const char* value);
// File speeds to the engine's unit: divided by 0.27 (the single-precision
// constant, widened) in double precision.
float ToSpeed(const char* value);
// Camera speeds: divided by 0.36 the same way.
float ToCameraSpeed(const char* value);

template <class> struct MemberTraits;
template <class Record, class Field> struct MemberTraits<Field Record::*>
{
    using Class = Record;
};
template <auto Member> using RecordOf = typename MemberTraits<decltype(Member)>::Class;

// One attribute of an element and what it does to the element's record.
template <class Record> struct Attribute
{
    const char* name;
    void (*apply)(Record& record, const char* value);
};

// record.*Member = Convert(value).
template <auto Member, auto Convert> void Set(RecordOf<Member>& record, const char* value)
{
    record.*Member = Convert(value);
}

// One component of a field, such as one axis of a vector.
template <auto Member, auto Part, auto Convert> void SetPart(RecordOf<Member>& record, const char* value)
{
    (record.*Member).*Part = Convert(value);
}

// The table's entry for a name; null when it has none.
template <class Record, size_t N>
const Attribute<Record>* FindAttribute(const Attribute<Record> (&table)[N], const char* name)
{
    for (const Attribute<Record>& attribute : table)
        if (StrEqualNoCase(name, attribute.name)) return &attribute;
    return nullptr;
}

// Each attribute the table knows, in document order; others are ignored.
template <class Record, size_t N>
void Apply(Attributes attributes, const Attribute<Record> (&table)[N], Record& record)
{
    for (; attributes[0]; attributes += 2)
        if (const Attribute<Record>* attribute = FindAttribute(table, attributes[0]))
            attribute->apply(record, attributes[1]);
}
} // namespace krCarXml
