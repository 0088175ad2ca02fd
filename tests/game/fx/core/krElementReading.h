#pragma once
// Hands the elements of an effect-file text to one component, as the effect's
// reader does after it made the component for the outermost element.
// Header-only.
#include "game/fx/core/krXmlElementHandler.h"

#include <string>
#include <vector>

inline void ReadElementsInto(krXmlElementHandler& part, const std::string& text)
{
    struct Bottom : krXmlElementHandler
    {
        explicit Bottom(krXmlElementHandler& p) : part(p) {}
        int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override
        {
            return part.OnStartElement(context, name, attributes);
        }
        std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }
        krXmlElementHandler& part;
    } bottom(part);
    krXmlParseContext context(bottom);
    context.Parse(std::vector<char>(text.begin(), text.end()));
}
