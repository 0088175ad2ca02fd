#pragma once
// Fills the effect files' SoundContainer and Sound rows with the classes of
// this folder; start-up calls it before any effect file is read.
void RegisterSoundEffectParts();
