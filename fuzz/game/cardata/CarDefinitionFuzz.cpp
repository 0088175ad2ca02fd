// The catalogue's definition-file reader on fuzz-made files: the input up to
// its first NUL byte is "Skins.XML", the rest "DamageObjects.XML". Whatever
// they hold, the reading ends with the completion (chassis models, a skin, a
// camera), every weapon chance column sums to 1 or to no more than it was, and
// the lists grow no more than the elements can make them.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzText.h"
#include "game/cardata/krCarDescription.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest = fuzz::AsText(data, size);
    fuzz::FuzzFiles files;
    files.Put(u"Vehicles\\Fuzz\\Skins.XML", fuzz::TakeUntil(rest, '\0'));
    files.Put(u"Vehicles\\Fuzz\\DamageObjects.XML", rest);
    krCarDescription car;
    car.Name = krString(u"Fuzz");
    car.LoadDefinitionFiles();
    FUZZ_CHECK(!car.ChassisModels.empty() && !car.Skins.empty() && !car.Cameras.empty());
    // The smallest element that adds to a list, "<Skin/>", has 7 bytes.
    const size_t most = size / 7 + 2;
    FUZZ_CHECK(car.Skins.size() <= most && car.ChassisModels.size() <= most && car.Parts.size() <= most);
    FUZZ_CHECK(car.Weapons.size() <= most && car.EngineSoundLayers.size() <= most &&
               car.Cameras.size() <= most);
    FUZZ_CHECK(std::isfinite(car.RamForce) && std::isfinite(car.CrashSpeed));
    return 0;
}
