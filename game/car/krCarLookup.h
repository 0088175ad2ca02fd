#pragma once
// The one way to take an entity as a car: any krNewCar, kinds derived from it
// included (the class mechanism's IsKindOf). Ids come from mission answers,
// scripts and peers and may name any entity; what is not a car gives null, so
// nothing writes a car's fields into an entity of another kind.
#include <cstdint>

class krMessageReceiver;
class krNewCar;
class krScene;

krNewCar* AsNewCar(krMessageReceiver* entity);
const krNewCar* AsNewCar(const krMessageReceiver* entity);
// The car of that id in the scene; null for a missing entity or one that is
// not a car.
krNewCar* FindCar(const krScene* scene, int32_t id);
