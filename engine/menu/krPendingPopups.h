#pragma once
// The popups that scripts queue for menus not open yet: when a link opens a
// menu of that name (letter case ignored), the first entry for it leaves the
// list and its popup menu opens on top. Entries stay until then; several may
// name one menu. Main thread only.
#include "engine/core/base/krString.h"

#include <optional>
#include <vector>

struct krPendingPopup
{
    krString menu;
    krString popup;
};

// In the order they were added.
const std::vector<krPendingPopup>& PendingPopupList();
void AddPendingPopup(const krString& menu, const krString& popup);
// The popup menu of the first entry for the menu, which leaves the list; none
// when no entry names it.
std::optional<krString> TakePendingPopup(const krString& menu);
void ClearPendingPopups();
