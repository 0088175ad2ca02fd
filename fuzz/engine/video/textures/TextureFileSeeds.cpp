// Seeds of TextureFileFuzz: texture files of every version and kind from the
// project's writer.
#include "fuzz/support/SeedFolder.h"
#include "tools/krt/KrtWriter.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const gfx::Image picture = krt::DrawPattern(8, 8, 2, 0xFFFF0000u, 0xFF00FF00u);
    // Each seed is the writer's bytes for one File, saved under the given name.
    const auto add = [&](const char* name, const krt::File& file) { seeds.Add(name, krt::Write(file)); };

    krt::File plain;
    plain.frames.push_back(krt::MakeFrame(picture, 0, 0));
    add("argb.KRT", plain);
    // Overwrites the only frame instead of building a new File; the ARGB seed is already written,
    // so one File gives both seeds.
    plain.frames[0] = krt::MakeFrame(picture, 4, 0);
    add("dxt1.KRT", plain);
    krt::File cube;
    cube.frames.push_back(krt::MakeCubeFrame(picture, 6, 1));
    add("cube.KRT", cube);
    krt::File volume;
    volume.frames.push_back({});
    volume.frames[0].desc = {0, 2, 4, 4, 4, 0, 1};
    add("volume.KRT", volume);
    krt::File animation;
    animation.version = 1;
    // Three frames, each shown in order for 0.1 seconds; entries 0 to 2 all name existing frames
    // with nonnegative durations, as the harness requires of any accepted file with more than one
    // frame.
    for (int i = 0; i < 3; ++i)
    {
        animation.frames.push_back(krt::MakeFrame(picture, 0, 1));
        animation.sequence.push_back({i, 0.1f});
    }
    add("animation.KRT", animation);
    krt::File version2;
    version2.version = 2;
    version2.imageWidth = version2.imageHeight = 8;
    version2.pixelFormat = 8;
    // The levels halve from the declared 8 by 8 image, 8x8 then 4x4.
    version2.sizedLevels.push_back({8, 8, krt::EncodeLevel(picture, 4, 8, 8)});
    version2.sizedLevels.push_back({4, 4, krt::EncodeLevel(picture, 4, 4, 4)});
    add("version2.KRT", version2);
    return 0;
}
