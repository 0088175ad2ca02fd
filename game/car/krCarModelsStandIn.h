#pragma once
// Stand-in for the car catalogue until the car data is built: the car model
// names found as "Vehicles\*.KRC", scanned once per program. Delete with
// krCarModelsStandIn.cpp when the car catalogue lands.
#include "engine/core/base/krString.h"

#include <vector>

// What the flag chooses is the catalogue's; the list is kept after the first call.
const std::vector<krString>& ListCarModels(bool flag);
