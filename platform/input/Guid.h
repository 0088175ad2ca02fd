#pragma once
// Device identifiers as 128-bit GUIDs, written in the registry form that
// stored joystick settings compare.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace input
{

// In memory order: a 32-bit and two 16-bit fields, little-endian, then eight bytes.
using GuidBytes = std::array<uint8_t, 16>;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string FormatGuid(const GuidBytes& guid);

// The same text gives the same identifier in every run (128-bit FNV-1a).
GuidBytes HashToGuid(std::string_view text);

} // namespace input
