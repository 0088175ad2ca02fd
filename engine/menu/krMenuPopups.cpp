/*
 * Keeps one program-wide, never-freed list of pairs of menu name and popup name: queuing appends
 * up to the limit and taking removes the first match. Two popups queued for one menu therefore
 * open on two separate pushes, in the order asked.
 */
#include "engine/menu/krMenuPopups.h"

#include "engine/core/console/krConsoleHub.h"

#include <utility>
#include <vector>

namespace
{

std::vector<std::pair<krString, krString>>& PendingPopups()
{
    static auto& pending = *new std::vector<std::pair<krString, krString>>;
    return pending;
}

} // namespace

void QueueMenuPopup(const krString& menuName, const krString& popupName)
{
    auto& pending = PendingPopups();
    if (pending.size() >= kMenuPopupLimit)
    {
        krConsoleHub::Printf("Menu: too many popups waiting, %ls for %ls left out", popupName, menuName);
        return;
    }
    pending.emplace_back(menuName, popupName);
}

std::optional<krString> TakeMenuPopup(const krString& menuName)
{
    auto& pending = PendingPopups();
    for (auto pair = pending.begin(); pair != pending.end(); ++pair)
        if (pair->first.Equals(menuName))
        {
            krString popup = std::move(pair->second);
            pending.erase(pair);
            return popup;
        }
    return std::nullopt;
}

void QueueMenuPopupText(const krString& text)
{
    const std::u16string_view view = text.View();
    const size_t blank = view.find(u' ');
    if (blank == std::u16string_view::npos) return QueueMenuPopup(text, krString());
    // The popup's name is everything after the first blank, so "Main Options" gives menu "Main"
    // and popup "Options", and any further blanks stay in the popup's name.
    QueueMenuPopup(krString(view.substr(0, blank)), krString(view.substr(blank + 1)));
}

void ClearMenuPopups()
{
    PendingPopups().clear();
}
