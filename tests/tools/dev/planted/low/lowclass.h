#pragma once
// A class id computed from the name of a class above.
inline constexpr int kHighThingId = ComputeClassId("HighThing");
