/*
 * Puts a menu function on a menu's element stack as an item. Each stack message goes straight to
 * function_, and PassBelow lets the function forward update and render to the entry beneath it.
 * PushOn remembers the stack so that the destructor can remove the item.
 */
#include "engine/menu/krMenuStackStandIn.h"

#include "engine/menu/krMenu.h"

#include <algorithm>

krMenuStackStandIn::~krMenuStackStandIn()
{
    // Erases only while a live menu holds the stack, so the stack of a destroyed menu is not
    // touched.
    if (pushedOn_ != nullptr && krMenu::HolderOf(pushedOn_) != nullptr) std::erase(*pushedOn_, this);
}

void krMenuStackStandIn::OnInput(krGameMenuInputData& record)
{
    krSendMessage<krGameMenuInput>(function_, record);
}

void krMenuStackStandIn::OnUpdate(krGameMenuUpdateData& record)
{
    krSendMessage<krGameMenuUpdate>(function_, record);
}

void krMenuStackStandIn::OnRender(krGameMenuRenderData& record)
{
    krSendMessage<krGameMenuRender>(function_, record);
}

void krMenuStackStandIn::OnActivate(krMenuCallData& record)
{
    krSendMessage<krMenuActivate>(function_, record);
}

void krMenuStackStandIn::OnDeactivate(krMenuCallData& record)
{
    krSendMessage<krMenuDeactivate>(function_, record);
}

int32_t krMenuStackStandIn::FindOn(const krMenuElementStack* stack) const
{
    if (stack == nullptr) return -1;
    const auto found = std::find(stack->begin(), stack->end(), this);
    return found == stack->end() ? -1 : int32_t(found - stack->begin());
}

void krMenuStackStandIn::PushOn(krMenuElementStack* stack)
{
    // Never pushes a duplicate. pushedOn_ changes only when a push happens.
    if (stack == nullptr || FindOn(stack) >= 0) return;
    stack->push_back(this);
    pushedOn_ = stack;
}

void krMenuStackStandIn::LeaveStack(krMenuElementStack* stack)
{
    // pushedOn_ is kept, so the destructor still checks that stack.
    if (stack != nullptr) std::erase(*stack, this);
}

krGameMenuItem* krMenuStackStandIn::EntryBelow(const krMenuElementStack* stack) const
{
    const int32_t at = FindOn(stack);
    // Example: for [A, this, B], at is 1 and A is returned. At the bottom (0) or off the stack
    // (-1) the result is null.
    return at > 0 ? (*stack)[size_t(at) - 1] : nullptr;
}

void krMenuStackStandIn::PassBelow(krGameMenuUpdateData& record) const
{
    if (krGameMenuItem* below = EntryBelow(record.stack)) krSendMessage<krGameMenuUpdate>(*below, record);
}

void krMenuStackStandIn::PassBelow(krGameMenuRenderData& record) const
{
    if (krGameMenuItem* below = EntryBelow(record.stack)) krSendMessage<krGameMenuRender>(*below, record);
}
