#pragma once
// The shaders of the lighting models' post effects, each loaded without
// definitions and placed under the sprite renderer, whose parameters (the
// sprite texture and colour) they read. Without a video device nothing loads.
#include "engine/core/base/krString.h"

class krShader;

krShader* LoadSpriteChildShader(const krString& name);

// Deletes the shader when there is one and clears the pointer.
void DeleteLightingShader(krShader*& shader);

// The bloom's blur shaders (x, then y) and its final shader, owned.
struct krBloomShaders
{
    krBloomShaders() = default;
    ~krBloomShaders() { Delete(); }
    krBloomShaders(const krBloomShaders&) = delete;
    krBloomShaders& operator=(const krBloomShaders&) = delete;

    // Those loaded before go first, x, y, then the final one.
    void Load(const krString& blurX, const krString& blurY, const krString& finalName);
    void Delete();

    krShader* blurX = nullptr;
    krShader* blurY = nullptr;
    krShader* finalPass = nullptr;
};
