// Foliage descriptions from the fuzzer, with one map image: the input is the
// description, then "<!--map-->" and the bytes of "Map.tga". Whatever the
// input, a foliage that is built has a whole map, layers whose bits (if any)
// lie above the heights within 32 bits with an amount for every level, and workers that
// stop when it goes.
#include "engine/core/config/krVariables.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzText.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliage.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> parts = fuzz::SplitText(input, "<!--map-->", 2);
    fuzz::FuzzFiles files;
    files.Put(u"Foliage\\Fuzz.XML", parts[0]);
    if (parts.size() > 1) files.Put(u"Map.tga", parts[1]);
    krVariables.Set(krString(u"OutputFoliage"), krString(u"1"));
    const std::unique_ptr<krFoliage> foliage =
        krFoliage::LoadDescription(NoRunningGame(), nullptr, nullptr, krString(u"Foliage\\Fuzz.XML"));
    if (!foliage) return 0;
    FUZZ_CHECK(foliage->width >= 1 && foliage->width <= 8192 && foliage->height >= 1 &&
               foliage->height <= 8192);
    FUZZ_CHECK(foliage->map.size() == size_t(foliage->width) * size_t(foliage->height));
    FUZZ_CHECK(foliage->bitsInUse >= 16 && foliage->bitsInUse <= 32);
    for (const std::unique_ptr<krFoliageLayer>& layer : foliage->layers)
    {
        // A layer declared without bits grows nowhere.
        FUZZ_CHECK(layer != nullptr && (layer->mask == 0 || layer->shift >= 16));
        FUZZ_CHECK((uint64_t(layer->mask >> layer->shift) << layer->shift) == layer->mask);
        FUZZ_CHECK(layer->amounts.size() >= layer->LevelCount());
        const auto& billboards = static_cast<const krBillboardFoliage&>(*layer);
        for (int16_t index : billboards.weightedObjects)
            FUZZ_CHECK(index >= 0 && size_t(index) < billboards.objects.size());
    }
    return 0;
}
