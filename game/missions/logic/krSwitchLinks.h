#pragma once
// What the enable and disable nodes do when fired: replicate the firing, then
// send their message straight to every link, on every peer that runs it.
#include <cstdint>

class krTrigger;

void SwitchTriggerLinks(krTrigger& node, int32_t messageId, int32_t instigator);
