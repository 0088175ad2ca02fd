#pragma once
// Reading a pool container's element, shared by the particle, quad and
// screen-particle containers: Name, the count attribute (`countName`),
// Texture and Shader, in the order they stand; `other` hears any other name.
// A count that is not a number reads 0.
#include "engine/core/base/krString.h"

template <class Registration, class Pool, class Other>
void ReadPoolContainer(const char** attributes, const char* countName, Registration& registration, Pool& pool,
                       Other&& other)
{
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const krString value = krString::FromUtf8(attributes[1]);
        if (StrEqualNoCase(key, "Name"))
            registration.SetName(value);
        else if (StrEqualNoCase(key, countName))
            pool.Init(value.ToInt());
        else if (StrEqualNoCase(key, "Texture"))
            pool.SetTexture(value);
        else if (StrEqualNoCase(key, "Shader"))
            pool.SetShader(value);
        else
            other(key, value);
    }
}
