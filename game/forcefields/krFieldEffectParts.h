#pragma once
// Fills the effect files' ForceField and ForceField_Box rows.
void RegisterFieldEffectParts();
