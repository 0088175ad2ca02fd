#pragma once
// Texts of menu items: text buttons show the language table's text for their key.
// Until the menu system reads language files, the table's texts come from
// krLanguageTextStandIn.cpp.
#include "engine/core/base/krString.h"

class krTextButton;

// A key the table lacks prints "krEngine: Requested key %ls is not in language"
// at level 2 and gives the empty text.
krString GetLanguageText(const krString& key);

// The language table's text for the button's key (not the button's own text).
krString GetMenuItemText(const krTextButton& button);
void SetMenuItemText(krTextButton& button, const krString& text);
// The button's text, then text, then the language table's "newline".
void AppendMenuItemText(krTextButton& button, const krString& text);
