#pragma once
// The attribute list expat hands an element handler (name, value, ..., null;
// UTF-8) as the data readers take it: names compared without case, numbers
// read as the C library reads them in the "C" locale.
#include "engine/core/base/krString.h"

#include <cstdint>

namespace krXml
{
using Attributes = const char**;

inline krString Text(const char* utf8)
{
    return krString::FromUtf8(utf8);
}

// atoi, saturating at the int32 range.
inline int32_t Int(const char* utf8)
{
    return Text(utf8).ToInt();
}

// atof, narrowed to single precision.
inline float Float(const char* utf8)
{
    return Text(utf8).ToFloat();
}

inline int32_t NameHash(const char* utf8)
{
    return int32_t(HashStringA(utf8));
}

// The last attribute of that name (any case), null when there is none.
inline const char* Find(Attributes attributes, const char* name)
{
    const char* found = nullptr;
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], name)) found = attributes[1];
    return found;
}

// Calls apply for each attribute of that name, in document order.
template <class Apply> void ForEach(Attributes attributes, const char* name, Apply&& apply)
{
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], name)) apply(attributes[1]);
}
} // namespace krXml
