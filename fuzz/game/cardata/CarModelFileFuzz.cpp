// The catalogue's model-file reader on fuzz-made files: whatever the file
// holds, the entry is made, its lists hold no more values than the file has
// bytes for, and a file without the magic reads nothing.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/cardata/krCarDescription.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzFiles files;
    files.Put(u"Vehicles\\Fuzz.KRC", text);
    krCarDescription car;
    car.Load(krString(u"Fuzz.KRC"));
    FUZZ_CHECK(car.Name.EqualsW(u"Fuzz"));
    FUZZ_CHECK((car.GearRatios.size() + car.Torque.size()) * 4 <= size);
    const bool model = size >= 10 && text.substr(0, 3) == "KR2";
    // A model file brings the definition files' completion: at least a skin.
    FUZZ_CHECK(car.Skins.empty() != model);
    return 0;
}
