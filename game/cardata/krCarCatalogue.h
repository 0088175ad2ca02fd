#pragma once
// The program-wide list of the cars that exist as model files
// ("Vehicles\*.KRC"): one description per file, in the order the mounts list
// them. Built whole by the first ListCarModels on whichever thread asks first;
// later callers wait for that build and then read the entries without a lock.
// Entries are never replaced while the program runs.
#include "game/cardata/krCarDescription.h"

#include <cstdint>

class krCarCatalogue
{
public:
    // Entries exist before the count says so.
    int32_t GetCount() const;
    // Index 0 to GetCount() - 1.
    krCarDescription& GetEntry(int32_t index) const;
};

const krCarCatalogue& CarCatalogue();

// Builds the catalogue unless it holds cars already; a catalogue without cars
// scans again.
void ListCarModels();

// The first entry of that name (case counts), else a random one when asked
// (none in an empty catalogue), else -1.
int32_t FindCarIndex(const krString& name, bool randomFallback);
