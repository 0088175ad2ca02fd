#pragma once
// Where the car catalogue keeps its entries. Code reads them through
// krCarCatalogue.h; only the catalogue itself, and tests that build it again
// from their own files, reach in here.
#include "game/cardata/krCarDescription.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct krCarCatalogueStore
{
    std::mutex build;
    std::vector<std::unique_ptr<krCarDescription>> entries;
    // Published after the entries exist.
    std::atomic<int32_t> count{0};
};

krCarCatalogueStore& CarCatalogueStore();
