/*
 * Keeps one process-wide list of car descriptions, built on first need from every Vehicles\*.KRC
 * file and read through krCarCatalogue. The entry count is stored with release ordering only after
 * the entries are filled. So a reader that loads a non-zero count with acquire ordering sees
 * complete entries.
 */
#include "game/cardata/krCarCatalogue.h"

#include "engine/app/program/krEngineServices.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "game/cardata/krCarCatalogueStore.h"

krCarCatalogueStore& CarCatalogueStore()
{
    static krCarCatalogueStore catalogue;
    return catalogue;
}

int32_t krCarCatalogue::GetCount() const
{
    return CarCatalogueStore().count.load(std::memory_order_acquire);
}

krCarDescription& krCarCatalogue::GetEntry(int32_t index) const
{
    return *CarCatalogueStore().entries[size_t(index)];
}

const krCarCatalogue& CarCatalogue()
{
    static const krCarCatalogue catalogue;
    return catalogue;
}

void ListCarModels()
{
    krCarCatalogueStore& catalogue = CarCatalogueStore();
    // The fast test runs without the lock, then is repeated under it, so that only one caller
    // builds the list; an empty listing leaves the count at 0 and is listed again on the next
    // call.
    if (catalogue.count.load(std::memory_order_acquire) > 0) return;
    const std::lock_guard<std::mutex> lock(catalogue.build);
    if (catalogue.count.load(std::memory_order_relaxed) > 0) return;
    const krStringArray files = ListFilePaths(krString(u"Vehicles\\*.KRC"));
    // The catalogue is the program's, not one game's: its images come from the program's device.
    krEngineServices& services = ProgramServices();
    catalogue.entries.clear();
    for (const krString& file : files)
        catalogue.entries.emplace_back(std::make_unique<krCarDescription>())->Load(file, &services);
    catalogue.count.store(int32_t(catalogue.entries.size()), std::memory_order_release);
}

int32_t FindCarIndex(const krString& name, bool randomFallback)
{
    ListCarModels();
    const krCarCatalogue& catalogue = CarCatalogue();
    const int32_t count = catalogue.GetCount();
    const uint32_t hash = name.HashBytes();
    for (int32_t i = 0; i < count; ++i)
        if (catalogue.GetEntry(i).NameHash == hash) return i;
    // Returns -1 when the name is absent and no fallback is wanted, or when there are no cars at
    // all.
    return randomFallback && count > 0 ? RandomInt() % count : -1;
}
