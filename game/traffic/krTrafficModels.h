#pragma once
// The car model of the traffic: the first car of the catalogue whose traffic
// multiplier is positive, one mesh per mesh entry of its model, each mesh with
// "ColorFade" 1 and its wheel sub-meshes found. A car without a mesh entry,
// or whose first mesh has no box with finite positive half extents, cannot
// be boxed: it is refused with a console line and the traffic has no model.
#include "game/traffic/krTrafficRecords.h"

#include <vector>

// Zero or one model.
std::vector<krTrafficModel> LoadTrafficModels();
// The wheel sub-meshes of the model component's mesh; the model's circumference follows
// the last one found.
void FindTrafficWheels(krTrafficModel& model, krTrafficModelPart& part);
// Whether the first model component's box can be a collision box; takes the box into
// centre and halfSize.
bool MeasureTrafficModel(krTrafficModel& model);
