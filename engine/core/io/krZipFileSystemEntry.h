#pragma once
// The plain bytes of one zip entry. The library finds the entry and checks its
// local header; the entry's raw bytes are then read straight from the archive,
// decrypted (krZipCipher), inflated when deflated and checked against the CRC,
// all in one pass, before any byte is handed out.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where an entry's record lies in the archive's central directory.
struct krZipEntryPosition
{
    uint64_t directoryOffset = 0;
    uint64_t fileNumber = 0;
};

// The whole entry of the archive at archivePath (an absolute disk path). Nothing,
// after one console line naming label, when the archive cannot be opened, the
// entry is not one this program reads, the password is wrong or the data is
// damaged.
std::optional<std::vector<uint8_t>> krDecodeZipEntry(const std::string& archivePath,
                                                     krZipEntryPosition position, const std::string& password,
                                                     const krString& label);
