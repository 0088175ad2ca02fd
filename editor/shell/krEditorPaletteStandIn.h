#pragma once
// Stand-in for the editor's kind registry until the editor shell is built:
// the factories of the node kinds the palette offers so far, each named with
// its palette text, in the palette's order. Delete when the kind registry lands.
#include "editor/krEditNodeFactory.h"

#include <span>

std::span<krEditNodeFactory* const> EditorPalette();
