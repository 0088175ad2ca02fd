#include "game/fx/lighting/krBloomShaders.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/sprites/krSpriteRenderer.h"

std::unique_ptr<krShader> LoadSpriteChildShader(const krString& name)
{
    krVideo* video = krEngine::Global().GetVideo();
    if (!video) return nullptr;
    std::unique_ptr<krShader> shader(video->LoadShader(name, krPropertyTable()));
    if (shader) shader->SetParent(krEngine::Global().GetSpriteRenderer());
    return shader;
}

krBloomShaders::krBloomShaders() = default;

krBloomShaders::~krBloomShaders()
{
    Delete();
}

void krBloomShaders::Load(const krString& blurXName, const krString& blurYName, const krString& finalName)
{
    Delete();
    blurX = LoadSpriteChildShader(blurXName);
    blurY = LoadSpriteChildShader(blurYName);
    finalPass = LoadSpriteChildShader(finalName);
}

void krBloomShaders::Delete()
{
    blurX.reset();
    blurY.reset();
    finalPass.reset();
}
