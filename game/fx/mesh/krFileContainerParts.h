#pragma once
// Fills the effect files' TextureContainer and ShaderContainer rows with the
// classes of this folder; start-up calls it before any effect file is read.
void RegisterTextureAndShaderContainers();
