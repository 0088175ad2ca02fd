#pragma once
// Fills the effect files' rows LightContainer, Light and MotionBlur; start-up
// calls it before any effect file is read.
void RegisterLightEffectParts();
