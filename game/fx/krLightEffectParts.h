#pragma once
// Fills the effect files' rows LightContainer, Light and MotionBlur with the
// classes of this folder; start-up calls it before any effect file is read.
void RegisterLightEffectParts();
