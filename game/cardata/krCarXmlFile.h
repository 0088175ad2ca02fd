#pragma once
// Reads one XML file of a car (settings or definitions) through the mounts:
// whole, up to 4 MiB, each start tag handed to the handler in document order.
// A larger file or one that is not well-formed says "Car reading error in
// <path>"; the elements before the fault keep their effect.
#include "engine/core/base/krString.h"

#include <functional>

// Larger car files are treated as malformed.
inline constexpr int32_t kMaxCarXmlFileSize = 4 << 20;

// False when no mount has the file (nothing is read or said then). While the
// file is read, readingFile names it.
bool ReadCarXmlFile(const krString& path, krString& readingFile,
                    const std::function<void(const char* name, const char** attributes)>& handler);
