#pragma once
// Camera settings files (".CAM"): the placement part of one camera settings
// record, the offset, the rotation and the look offset. Each write also makes a
// big-endian copy for the console, named after the file with "Wii" appended.
#include "engine/core/base/krString.h"
#include "game/camera/krCameraMessages.h"

// The version the writer writes; version 3 and below store x, y, z vectors.
inline constexpr int32_t kCameraSettingsVersion = 4;

// The default record, with the placement of the file when it holds one. A file
// without "KR2" or shorter than its version's fields (55 bytes, 47 up to
// version 3) is missing: "%ls is missing!" when reportMissing is set. Returns out.
krCamMode& ReadCameraSettingsFile(krCamMode& out, const krString& path, bool reportMissing);

// Writes the file and its copy; a file no file system takes is lost silently.
void WriteCameraSettingsFile(const krString& path, const krCamMode& record);
