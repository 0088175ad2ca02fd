#pragma once
// Packs a folder on disk into a packed archive: every regular file below it,
// named by its path from the folder with '\' separators.
#include "tools/krx/KrxWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace krx
{

// The files below folder in byte order of their names. Nothing, with error set,
// when a folder or file cannot be read or the folders nest too deep (a link loop).
std::optional<std::vector<Entry>> CollectFolder(const std::string& folder, std::string& error);

// Writes the archive of folder to archivePath, making its missing folders;
// false with error set on failure.
bool PackFolder(const std::string& folder, const std::string& archivePath, std::string& error);

} // namespace krx
