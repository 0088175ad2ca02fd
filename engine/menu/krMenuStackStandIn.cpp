#include "engine/menu/krMenuStackStandIn.h"

#include "engine/menu/krDialog.h"

#include <algorithm>
#include <utility>

namespace
{
krOpenMenuWatcher& OpenMenuWatcher()
{
    static krOpenMenuWatcher watcher;
    return watcher;
}
} // namespace

void PopMenuTop(krMenuElementStack& stack)
{
    if (!stack.empty()) stack.pop_back();
}

void PopMenuByName(krMenuElementStack& stack, const krString& menuFileName)
{
    const krString path = krString::Format(u"Menu\\%ls", menuFileName);
    std::erase_if(stack,
                  [&](const krGameMenuItem* element)
                  {
                      return element->IsKindOf(krDialog::ClassId) &&
                             static_cast<const krDialog*>(element)->fileName.StartsWith(path);
                  });
}

void OpenMenu(const krString& menuFileName)
{
    if (OpenMenuWatcher()) OpenMenuWatcher()(menuFileName);
}

void SetOpenMenuWatcher(krOpenMenuWatcher watcher)
{
    OpenMenuWatcher() = std::move(watcher);
}
