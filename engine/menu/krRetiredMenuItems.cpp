#include "engine/menu/krRetiredMenuItems.h"

#include <utility>
#include <vector>

namespace
{

int32_t& MenuItemWalkDepth()
{
    static int32_t depth = 0;
    return depth;
}

// Never destroyed, so that a walk ending during exit finds it.
std::vector<std::unique_ptr<krGameMenuItem>>& RetiredMenuItems()
{
    static auto& retired = *new std::vector<std::unique_ptr<krGameMenuItem>>;
    return retired;
}

} // namespace

void RetireMenuItem(std::unique_ptr<krGameMenuItem> item)
{
    if (item == nullptr) return;
    if (MenuItemWalkDepth() == 0) return item.reset();
    RetiredMenuItems().push_back(std::move(item));
}

void RetireMenuItemAt(krMenuItemList& list, size_t index)
{
    if (index >= list.size()) return;
    std::unique_ptr<krGameMenuItem> item = std::move(list[index]);
    list.erase(list.begin() + std::ptrdiff_t(index));
    RetireMenuItem(std::move(item));
}

size_t RetiredMenuItemCount()
{
    return RetiredMenuItems().size();
}

krMenuItemWalk::krMenuItemWalk()
{
    ++MenuItemWalkDepth();
}

krMenuItemWalk::~krMenuItemWalk()
{
    if (MenuItemWalkDepth() != 1)
    {
        --MenuItemWalkDepth();
        return;
    }
    // Still inside the walk, so that an item deleted here retires what it lets go of.
    while (!RetiredMenuItems().empty())
    {
        std::vector<std::unique_ptr<krGameMenuItem>> retired;
        retired.swap(RetiredMenuItems());
    }
    --MenuItemWalkDepth();
}
