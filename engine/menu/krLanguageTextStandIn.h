#pragma once
// Stand-in for the language table's texts until the menu system reads language
// files: tests set the texts by key. Delete with krLanguageTextStandIn.cpp.
#include "engine/menu/krMenuText.h"

void SetLanguageTextStandIn(const krString& key, const krString& text);
void ClearLanguageTextsStandIn();
