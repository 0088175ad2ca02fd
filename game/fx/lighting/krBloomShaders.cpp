/*
 * Loads shaders by name through the video device and parents them to the sprite renderer.
 * krBloomShaders uses this for its three bloom passes, releasing the old ones before a reload and
 * on destruction.
 */
#include "game/fx/lighting/krBloomShaders.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"

std::unique_ptr<krShader> LoadSpriteChildShader(const krGameServices& services, const krString& name)
{
    krVideo* video = services.GetVideo();
    if (!video) return nullptr;
    // Loaded with an empty property table. A null video device or a failed load yields null, and
    // only a loaded shader gets a parent.
    std::unique_ptr<krShader> shader(video->LoadShader(name, krPropertyTable()));
    if (shader) shader->SetParent(services.GetSpriteRenderer());
    return shader;
}

krBloomShaders::krBloomShaders() = default;

krBloomShaders::~krBloomShaders()
{
    Delete();
}

void krBloomShaders::Load(const krGameServices& services, const krString& blurXName,
                          const krString& blurYName, const krString& finalName)
{
    // Releasing first means a reload never holds two sets at once. A shader that then fails to
    // load is left null rather than keeping its old version.
    Delete();
    blurX = LoadSpriteChildShader(services, blurXName);
    blurY = LoadSpriteChildShader(services, blurYName);
    finalPass = LoadSpriteChildShader(services, finalName);
}

void krBloomShaders::Delete()
{
    blurX.reset();
    blurY.reset();
    finalPass.reset();
}
