#pragma once
// Fills the effect files' pool rows (ParticleContainer, ParticleEmitter,
// QuadContainer, QuadEmitter) with the classes of this folder; start-up calls
// it before any effect file is read.
void RegisterParticleEffectParts();
