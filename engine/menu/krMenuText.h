#pragma once
// Texts of menu items, and the engine's language table as menus and scripts ask
// it: text buttons show the language table's text for their key.
#include "engine/core/base/krString.h"

#include <cstdint>

class krTextButton;

// The text of the key in the engine's language table (krLanguageTable::GetText).
krString GetLanguageText(const krString& key);
krString GetLanguageTextByNumber(int32_t number);

// The language table's text for the button's key (not the button's own text).
krString GetMenuItemText(const krTextButton& button);
void SetMenuItemText(krTextButton& button, const krString& text);
// The button's text, then text, then the language table's "newline".
void AppendMenuItemText(krTextButton& button, const krString& text);
