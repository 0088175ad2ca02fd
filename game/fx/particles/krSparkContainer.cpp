/*
 * Reads a SparkContainer element's attributes into this spark pool through the shared pool reader,
 * using MaxSparks as its size attribute.
 */
#include "game/fx/particles/krSparkContainer.h"

#include "game/fx/particles/krPoolContainerElement.h"

int32_t krSparkContainer::OnStartElement(krXmlParseContext& context, const char* name,
                                         const char** attributes)
{
    // Pushed for every element, matched or not, before the name check can return.
    context.Push(this);
    if (!StrEqualNoCase(name, "SparkContainer")) return 1;
    ReadPoolContainer(attributes, "MaxSparks", registration_, *this, [](const char*, const krString&) {});
    return 1;
}
