#pragma once
// Which car folder a car creation node builds: the folders under "Vehicles"
// that the pattern lists (every mount, in case-insensitive order), without
// names starting with "."; the first that equals the wanted name in any letter
// case, spelt as listed; else a random one (the engine's generator, drawn on
// each peer alone).
#include "engine/core/base/krString.h"

#include <optional>

// The game's own cars, which a firing chooses among.
inline constexpr const char16_t* kOwnCarFolders = u"Vehicles\\Skar*.";
// Every car folder, which an announced car is chosen among.
inline constexpr const char16_t* kAllCarFolders = u"Vehicles\\*.";

// Nothing, with one console line, when the pattern lists no folder.
std::optional<krString> ChooseCarFolder(const krString& wanted, const krString& pattern);
