#pragma once
// Pop-up menus asked for ahead of time: a popup menu opened right after the
// next push of a given menu, once. One program-wide list, in the order asked.
#include "engine/core/base/krString.h"

#include <optional>

inline constexpr size_t kMenuPopupLimit = 64;

// Appends the pair; beyond kMenuPopupLimit pairs, one console line and nothing more.
void QueueMenuPopup(const krString& menuName, const krString& popupName);
// Takes the first pair whose menu name is menuName (without case) off the list.
std::optional<krString> TakeMenuPopup(const krString& menuName);
// "Menu Popup": split at the first blank; without one the whole text is the
// menu's name and the popup's is empty.
void QueueMenuPopupText(const krString& text);
void ClearMenuPopups();
