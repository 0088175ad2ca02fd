#pragma once
// The shaders of the lighting models' post effects, each loaded without
// definitions and placed under the sprite renderer, whose parameters (the
// sprite texture and colour) they read. Without a video device nothing loads.
#include "engine/core/base/krString.h"
#include "game/base/krGameServices.h"

#include <memory>

class krShader;

std::unique_ptr<krShader> LoadSpriteChildShader(const krGameServices& services, const krString& name);

// The bloom's blur shaders (x, then y) and its final shader.
struct krBloomShaders
{
    // Defined where the shader type is complete.
    krBloomShaders();
    ~krBloomShaders();

    // Those loaded before go first, x, y, then the final one.
    void Load(const krGameServices& services, const krString& blurX, const krString& blurY,
              const krString& finalName);
    void Delete();

    std::unique_ptr<krShader> blurX;
    std::unique_ptr<krShader> blurY;
    std::unique_ptr<krShader> finalPass;
};
