// Taking elements off a menu's element stack.
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuStack.h"

#include <algorithm>
#include <utility>

namespace
{

void DeactivateEntry(krMenuElementStack& stack, krGameMenuItem* element)
{
    krMenuCallData data;
    data.stack = &stack;
    data.item = element;
    krSendMessage<krMenuDeactivate>(*element, data);
}

// Dialogs by their exact class: classes derived from the dialog do not count.
bool IsDialog(const krGameMenuItem* element)
{
    return element->GetClassId() == krDialog::ClassId;
}

} // namespace

// A handler may change the stack, so every step reads its present size.
void PopMenuTop(krMenuElementStack& stack)
{
    if (stack.empty()) return;
    // First every element that is not a dialog is deactivated and taken off, then the topmost
    // remaining entry is; for [dialog A, button, dialog B] that leaves [dialog A].
    for (size_t i = 0; i < stack.size();)
    {
        krGameMenuItem* element = stack[i];
        if (IsDialog(element))
        {
            ++i;
            continue;
        }
        DeactivateEntry(stack, element);
        // Erases only when the entry is still at i; if a handler already removed it, i stays put
        // and the element that slid into its place is visited next.
        if (i < stack.size() && stack[i] == element) stack.erase(stack.begin() + std::ptrdiff_t(i));
    }
    if (stack.empty()) return;
    krGameMenuItem* top = stack.back();
    DeactivateEntry(stack, top);
    if (!stack.empty() && stack.back() == top) stack.pop_back();
}

void PopMenuByName(krMenuElementStack& stack, const krString& menuFileName)
{
    const krString path = krString::Format(u"Menu\\%ls", menuFileName);
    // Only dialogs whose file name begins with "Menu\" plus the name go, and they get no
    // deactivate message; the match is a prefix, so a short name can take several menus off.
    std::erase_if(
        stack, [&](const krGameMenuItem* element)
        { return IsDialog(element) && static_cast<const krDialog*>(element)->fileName.StartsWith(path); });
}

void SwapMenuStackEntries(krMenuElementStack& stack, int32_t first, int32_t second)
{
    const size_t a = size_t(std::max(first, 0));
    const size_t b = size_t(std::max(second, 0));
    if (a < stack.size() && b < stack.size()) std::swap(stack[a], stack[b]);
}

void ClearMenuStack(krMenuElementStack& stack)
{
    stack.clear();
}
