// The camera settings reader on fuzz-made files: whatever the file holds, the
// read ends with the record's defaults outside the placement, and a file
// shorter than the shortest version's fields or without the magic leaves the
// placement at its defaults too.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/camera/krCameraSettingsFile.h"

#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzFiles files;
    files.Put(u"Fuzz.CAM", text);
    krCamMode read;
    read.offset = {7.0f, 7.0f, 7.0f, 7.0f};
    ReadCameraSettingsFile(read, krString(u"Fuzz.CAM"), false);

    const krCamMode defaults;
    FUZZ_CHECK(std::memcmp(&read.Data, &defaults.Data, sizeof(defaults.Data)) == 0);
    FUZZ_CHECK(read.EntityVisible == 1 && read.Attached == 0 && read.blend == 0.0f);
    const bool valid = size >= 47 && text.substr(0, 3) == "KR2";
    if (!valid) FUZZ_CHECK(read.offset.x == 0.0f && read.offset.w == 0.0f && read.rotation.w == 1.0f);
    return 0;
}
