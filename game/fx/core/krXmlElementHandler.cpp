/*
 * The default end-tag step, and the parse that sends each start and end tag to the handler on top
 * of the stack.
 */
#include "game/fx/core/krXmlElementHandler.h"

#include "engine/core/io/krXmlElements.h"

int32_t krXmlElementHandler::OnEndElement(krXmlParseContext& context, const char*)
{
    // This pops whichever handler is on top, which is the one that pushed itself at the matching
    // start tag.
    context.Pop();
    return 1;
}

krXmlParseContext::krXmlParseContext(krXmlElementHandler& bottom)
{
    stack_.reserve(kInitialDepth);
    stack_.push_back(&bottom);
}

void krXmlParseContext::Pop()
{
    if (!stack_.empty()) stack_.pop_back();
}

bool krXmlParseContext::Parse(const std::vector<char>& bytes)
{
    krXmlElementParser parser(
        [this](const char* name, const char** attributes)
        {
            // With an empty stack the tag is dropped.
            if (krXmlElementHandler* top = Top()) top->OnStartElement(*this, name, attributes);
        },
        [this](const char* name)
        {
            if (krXmlElementHandler* top = Top()) top->OnEndElement(*this, name);
        });
    return parser.Parse(bytes);
}
