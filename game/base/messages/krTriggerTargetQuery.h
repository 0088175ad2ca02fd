#pragma once
// The query a mission node answers with the entities it stands for, so that
// drivers below the missions can ask nodes for their targets too.
#include "engine/core/base/krClass.h"

#include <cstdint>
#include <vector>

// The entity ids a node stands for; sent empty, filled by the receiver.
using krTriggerTargets = std::vector<int32_t>;

KR_MESSAGE_CLASS(krGetTriggerTarget, krTriggerTargets)
