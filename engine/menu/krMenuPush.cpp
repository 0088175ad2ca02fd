#include "engine/menu/krMenuPush.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFuncMessages.h"

#include <algorithm>

namespace
{

void SendMenuSwitch(const krMenuItemRefs& read, krMenuSwitchData& data)
{
    for (const auto& element : read)
        krSendMessage<krMenuSwitchMessage>(*element, data);
}

void DeactivateShown(const krMenuElementStack& shown, krMenuElementStack& stack)
{
    for (krGameMenuItem* element : shown)
    {
        krMenuDeactivateData data;
        data.stack = &stack;
        data.item = element;
        krSendMessage<krMenuDeactivate>(*element, data);
    }
}

} // namespace

krGameMenuItem* PushMenuFile(const krString& fileName, krMenu& menu)
{
    krConsoleHub::Printf("%ls", fileName);
    const krMenuItemRefs read = ReadMenuFile(fileName, true, nullptr);
    if (read.empty()) return nullptr;

    krMenuElementStack& stack = menu.stack;
    for (const auto& element : read)
    {
        const auto found = std::find(stack.begin(), stack.end(), element.get());
        if (found != stack.end()) stack.erase(found);
    }
    krMenuSwitchData data;
    data.stack = &stack;
    SendMenuSwitch(read, data);
    // Handlers may change the stack: the elements shown before are taken as they were.
    if (data.overlapCount != 0) DeactivateShown(krMenuElementStack(stack), stack);

    for (const auto& element : read)
        menu.PushDialog(element);
    return read.front().get();
}
