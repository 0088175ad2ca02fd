/*
 * Helpers that the world node template and its kinds share: trigger lookup, single-slot link
 * checks and "True"/"False" text lines.
 */
#include "editor/world/krEditWorldNode.h"

#include "editor/krFormatBool.h"

krMessageReceiver* TriggerOf(const krEditNode* node)
{
    // GetTrigger is called through a const_cast because the function takes a const node.
    return node ? const_cast<krEditNode*>(node)->GetTrigger() : nullptr;
}

bool HoldsSlotLink(krEditNode& node, int32_t kind)
{
    if (!node.IsSingleLinkKind(kind)) return false;
    const std::vector<int32_t> ids = node.GetLinkIds(kind);
    // The slot counts as held only when its first id is nonzero; an empty list or an id of 0 is an
    // empty slot.
    return !ids.empty() && ids.front() != 0;
}

krString FlagLine(const char16_t* format, uint8_t flag)
{
    krString text;
    // The string FormatBool builds in text takes the place of the format's %s.
    return krString::Format(format, FormatBool(text, flag));
}
