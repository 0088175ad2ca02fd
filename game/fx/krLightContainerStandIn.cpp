#include "game/fx/krLightContainerStandIn.h"

int32_t krLightContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                         const char** attributes)
{
    // Every element is pushed and answered with 1. Only LightContainer's Name is read, and a
    // repeated Name overwrites the earlier one.
    context.Push(this);
    if (!StrEqualNoCase(name, "LightContainer")) return 1;
    for (; attributes[0]; attributes += 2)
        if (StrEqualNoCase(attributes[0], "Name")) registration_.SetName(krString::FromUtf8(attributes[1]));
    return 1;
}
