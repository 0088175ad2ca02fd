#pragma once
// Reading an emitter kind's numbers from its elements: a table of element,
// attribute and the field each pair sets, compared without regard to case,
// read as effect-file numbers (a value that is not finite is passed over).
#include "engine/core/base/krString.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <cstddef>

template <class Kind> struct krKindNumber
{
    const char* element;
    const char* attribute;
    float* (*field)(Kind&);
};

template <class Kind, size_t N>
void ReadKindNumbers(Kind& kind, const char* element, const char** attributes,
                     const krKindNumber<Kind> (&numbers)[N])
{
    for (const char** a = attributes; a[0]; a += 2)
        for (const krKindNumber<Kind>& number : numbers)
            if (StrEqualNoCase(element, number.element) && StrEqualNoCase(a[0], number.attribute))
                ReadEffectFloat(a[1], *number.field(kind));
}
