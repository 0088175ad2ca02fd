#pragma once
// How the action nodes ask the nodes they link to for the entities those
// stand for (an answered id is taken as a car with FindCar). Main thread only.
#include "game/base/messages/krTriggerTargetQuery.h"

#include <cstdint>

class krScene;

// Sends krGetTriggerTarget with answer as it is to the entity of that id in
// the scene, which replaces or appends. False when the entity is missing or
// does not handle the question.
bool AskTriggerTargets(krScene* scene, int32_t id, krTriggerTargets& answer);
// The answer of the entity of that id to an empty list; empty when the entity
// is missing, does not answer or stands for nothing.
krTriggerTargets TriggerTargetsOf(krScene* scene, int32_t id);
