// A sky built from a generated set folder whose "Flare.TKS" is the input,
// beside an empty "CarLights.TKS": the sky is ready, has its flare, and its
// direction is either the file's or untouched.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/fx/environment/krSky.h"
#include "tests/support/krTestRunningGame.h"

#include <cmath>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzFiles files;
    files.Put(u"Skies\\Fuzz\\Flare.TKS", text);
    files.Put(u"Skies\\Fuzz\\CarLights.TKS", std::string_view());
    TestRunningGame game;
    krSky sky(game, nullptr, 0.5f, krString(u"Skies\\Fuzz"));
    FUZZ_CHECK(sky.IsReady() && sky.HasFlare() && sky.HasCarLights());
    FUZZ_CHECK(krSky::GetCurrent(game) == &sky);
    float expected[3] = {0.0f, 0.0f, 0.0f};
    if (size >= size_t(krSky::kFlareFileSize) && std::memcmp(data, "KR2", 3) == 0)
        std::memcpy(expected, data + 7, sizeof(expected));
    const float got[3] = {sky.flareDirection.x, sky.flareDirection.y, sky.flareDirection.z};
    FUZZ_CHECK(std::memcmp(got, expected, sizeof(got)) == 0);
    return 0;
}
