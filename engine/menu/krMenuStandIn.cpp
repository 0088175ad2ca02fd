/*
 * elements_ owns every element read for the menu; root_ and elementStack hold raw pointers into
 * it.
 */
#include "engine/menu/krMenuStandIn.h"

#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFuncMessages.h"

#include <algorithm>

krMenu::krMenu(const krString& fileName, bool flag1, bool flag2) : fileName_(fileName), fileCache_(flag1)
{
    ReadMenuFile(elements_, fileName, flag1, flag2);
    if (!elements_.empty()) root_ = elements_.front().get();
}

krGameMenuItem* krMenu::AdoptElement(std::unique_ptr<krGameMenuItem> element)
{
    elements_.push_back(std::move(element));
    return elements_.back().get();
}

void krMenu::Open()
{
    if (!root_) return;
    // Repeated Open calls push the root only once.
    if (std::find(elementStack.begin(), elementStack.end(), root_) == elementStack.end())
        elementStack.push_back(root_);
    open_ = true;
}

void krMenu::Close()
{
    if (root_) open_ = false;
}

void krMenu::Deactivate()
{
    if (!root_) return;
    krMenuDeactivateData data;
    data.stack = &elementStack;
    data.item = root_;
    // The root hears the deactivation together with a pointer to the menu's own stack.
    root_->HandleMessage(krMenuDeactivate::ClassId, &data, int32_t(sizeof data), 0, 0);
    active = false;
}
