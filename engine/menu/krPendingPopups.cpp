/*
 * Keeps the queue of pending popups in one function-local vector: adding appends, taking removes
 * the first entry whose menu matches, and clearing empties it.
 */
#include "engine/menu/krPendingPopups.h"

#include <algorithm>

namespace
{
std::vector<krPendingPopup>& Popups()
{
    static std::vector<krPendingPopup> popups;
    return popups;
}
} // namespace

const std::vector<krPendingPopup>& PendingPopupList()
{
    return Popups();
}

void AddPendingPopup(const krString& menu, const krString& popup)
{
    Popups().push_back({menu, popup});
}

std::optional<krString> TakePendingPopup(const krString& menu)
{
    std::vector<krPendingPopup>& popups = Popups();
    // The first match in the order the entries were added wins; later entries for the same menu
    // wait for later takes.
    const auto found = std::find_if(popups.begin(), popups.end(),
                                    [&](const krPendingPopup& entry) { return entry.menu.Equals(menu); });
    if (found == popups.end()) return std::nullopt;
    // Copied out first, because erasing invalidates the found iterator.
    krString popup = found->popup;
    popups.erase(found);
    return popup;
}

void ClearPendingPopups()
{
    Popups().clear();
}
