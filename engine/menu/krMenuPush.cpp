#include "engine/menu/krMenuPush.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krPendingPopups.h"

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

// The file's elements on top, those already shown taken off first.
krGameMenuItem* PushElements(const krMenuItemRefs& read, krMenu& menu, const krMenuPushOptions& options)
{
    krMenuElementStack& stack = menu.stack;
    for (const auto& element : read)
    {
        const auto found = std::find(stack.begin(), stack.end(), element.get());
        if (found != stack.end()) stack.erase(found);
    }
    krMenuSwitchData data;
    data.stack = &stack;
    std::copy(std::begin(options.fades), std::end(options.fades), data.factors);
    SendMenuSwitch(read, data);
    // Handlers may change the stack: the elements shown before are taken as they were.
    if (data.overlapCount != 0) DeactivateShown(krMenuElementStack(stack), stack);

    for (const auto& element : read)
        menu.PushDialog(element, !options.useCache);
    return read.front().get();
}

} // namespace

krGameMenuItem* PushMenuFile(const krString& fileName, krMenu& menu, const krMenuPushOptions& options)
{
    if (options.announce) krConsoleHub::Printf("%ls", fileName);
    const krMenuItemRefs read = ReadMenuFile(fileName, options.useCache, nullptr);
    krGameMenuItem* first = read.empty() ? nullptr : PushElements(read, menu, options);
    // Each popup opened takes its pair off the list, so a popup that queues
    // its own menu ends.
    if (std::optional<krString> popup = TakePendingPopup(fileName)) PushMenuFile(*popup, menu);
    return first;
}
