#pragma once
// The mission kinds of the race and game modes: their factories, and their
// rows of the missions' registry filled with them, and the drivers' lookup of
// a checkpoint's goal nodes. The game calls RegisterModeTriggerClasses at
// start-up; later calls change nothing.
#include <vector>

class krMessageReceiver;
class krSerializeFactory;
struct krNetNode;

void RegisterModeTriggerClasses();
// A checkpoint's gate nodes; null for any other entity.
const std::vector<krNetNode*>* CheckpointGoals(const krMessageReceiver& entity);
// In the registry's order.
const std::vector<const krSerializeFactory*>& ModeTriggerFactories();
