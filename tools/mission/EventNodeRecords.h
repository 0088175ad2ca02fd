#pragma once
// Records of the event, target and text nodes that the project's writer never
// makes: older data versions and values no dialog gives, each a whole dump of
// one root (the texts' dump has three).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mission
{

// A player-car node of version 49: the editor box (1, 2, 3, 4), no number.
std::vector<uint8_t> PlayerCarOfVersion49();
// A killed event of version 75: referring to the killer, checking all, no player-1 flag.
std::vector<uint8_t> KilledEventOfVersion75();
// An add-variable node with that text, its flags set where the version holds them.
std::vector<uint8_t> AddVariableOfVersion(int32_t dataVersion, const std::u16string& text);
// A trigger target at (1, 2, 3), turned a half about z where the version holds
// an orientation, with no parent, named "Spot" where the version holds a name.
std::vector<uint8_t> TriggerTargetOfVersion(int32_t dataVersion);
// A target named "Self" whose parent and only link are itself.
std::vector<uint8_t> SelfParentTarget();
// A text note and a script link with texts of that length, then an
// add-variable node whose text is "%s%n%ls".
std::vector<uint8_t> LongTexts(int32_t length);
// A checkpoint of size -5 and time -7.5, its names empty.
std::vector<uint8_t> NegativeCheckpoint();
// All of the above, named, as fuzz seeds.
std::vector<std::pair<std::string, std::vector<uint8_t>>> EventNodeRecords();

} // namespace mission
