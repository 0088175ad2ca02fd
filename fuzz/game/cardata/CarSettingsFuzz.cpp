// The car settings reader on fuzz-made files: the input up to its first NUL
// byte is the car's "PC.XML", the rest the file "Inc.XML" of its folder that
// it may include. Whatever they hold, the read ends and completes, every number
// read is finite, and the lists grow no more than the elements can make them.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzText.h"
#include "game/base/krRunningGame.h"
#include "game/cardata/krCarSettings.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest = fuzz::AsText(data, size);
    fuzz::FuzzFiles files;
    files.Put(u"Vehicles\\Fuzz\\PC.XML", fuzz::TakeUntil(rest, '\0'));
    files.Put(u"Vehicles\\Fuzz\\Inc.XML", rest);

    krCarSettings settings(NoRunningGame(), krString(u"Fuzz"));
    FUZZ_CHECK(settings.ReadFile(krString(u"Vehicles\\Fuzz\\PC.XML")));
    FUZZ_CHECK(!settings.FakeGears.empty() && !settings.DamageRanges.empty());
    for (const float value : settings.Torque)
        FUZZ_CHECK(std::isfinite(value));
    for (const float value : settings.GearRatio)
        FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(std::isfinite(settings.Mass) && std::isfinite(settings.HP));

    // The smallest element that adds to a list, "<Wheel/>", has 8 bytes; the
    // included file is read at most kMaxCarSettingsIncludes times.
    const size_t most = (size + 1) * (kMaxCarSettingsIncludes + 1) / 8 + 1;
    FUZZ_CHECK(settings.Wheels.size() <= most && settings.DamageObjects.size() <= most);
    FUZZ_CHECK(settings.Cameras.size() <= most && settings.Weapons.size() <= most);
    return 0;
}
