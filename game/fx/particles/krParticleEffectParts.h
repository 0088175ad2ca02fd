#pragma once
// Fills the effect files' pool rows (the particle, quad and screen-particle
// containers and emitters, the spark and decal containers) with the classes
// of this folder; start-up calls it before any effect file is read.
void RegisterParticleEffectParts();
