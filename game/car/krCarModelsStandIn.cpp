/*
 * The first call scans and sorts the vehicle files; every later call returns that same list.
 */
#include "game/car/krCarModelsStandIn.h"

#include "engine/core/io/krFile.h"

const std::vector<krString>& ListCarModels(bool)
{
    static const std::vector<krString> models = ListFilesSorted(krString(u"Vehicles\\*.KRC"));
    return models;
}
