// Seeds of CameraSettingsFuzz: the writer's file and its big-endian copy, an
// old file of version 3 written field by field, and a file cut short.
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/SeedFolder.h"
#include "game/camera/krCameraSettingsFile.h"
#include "tests/support/krTestFileSystem.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    MemoryFileSystem files;
    krCamMode record;
    record.offset = {0.5f, 3.0f, -9.0f, 1.0f};
    record.rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    record.lookOffset = {0.0f, 1.5f, 4.0f, 0.0f};
    WriteCameraSettingsFile(krString(u"1.CAM"), record);
    seeds.Add("version4", files.Get(u"1.CAM"));
    seeds.Add("version4wii", files.Get(u"1.CAMWii"));
    seeds.Add("cut", files.Get(u"1.CAM").substr(0, 30));

    krMemoryWriteStream old;
    old.Write("KR2", 3);
    old.WriteInt32(3);
    for (const float value : {0.5f, 3.0f, -9.0f, 0.0f, 0.70710677f, 0.0f, 0.70710677f, 0.0f, 1.5f, 4.0f})
        old.WriteFloat(value);
    seeds.Add("version3", old.GetBytes());
    return 0;
}
