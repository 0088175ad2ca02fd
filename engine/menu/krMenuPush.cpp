#include "engine/menu/krMenuPush.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuStandIn.h"

#include <algorithm>

namespace
{

void SendMenuSwitch(const krMenuItemList& read, krMenuSwitchData& data)
{
    for (const auto& element : read)
        element->HandleMessage(krMenuSwitchMessage::ClassId, &data, int32_t(sizeof data), 0, 0);
}

void DeactivateShown(const krMenuElementStack& shown, krMenuElementStack& stack)
{
    for (krGameMenuItem* element : shown)
    {
        krMenuDeactivateData data;
        data.stack = &stack;
        data.item = element;
        element->HandleMessage(krMenuDeactivate::ClassId, &data, int32_t(sizeof data), 0, 0);
    }
}

} // namespace

krGameMenuItem* PushMenuFile(const krString& fileName, krMenu& menu)
{
    krConsoleHub::Printf("%ls", fileName);
    krMenuItemList read;
    ReadMenuFile(read, fileName, 1, 0);
    if (read.empty()) return nullptr;

    krMenuElementStack& stack = menu.elementStack;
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

    krGameMenuItem* first = read.front().get();
    for (auto& element : read)
        stack.push_back(menu.AdoptElement(std::move(element)));
    return first;
}
