/*
 * Reads the QuadContainer element through the shared pool reader, with MaxQuads as its count;
 * other attributes are ignored.
 */
#include "game/fx/particles/krQuadContainer.h"

#include "game/fx/particles/krPoolContainerElement.h"

int32_t krQuadContainer::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    context.Push(this);
    if (StrEqualNoCase(name, "QuadContainer"))
        ReadPoolContainer(attributes, "MaxQuads", registration_, *this, [](const char*, const krString&) {});
    return 1;
}
