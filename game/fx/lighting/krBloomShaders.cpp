#include "game/fx/lighting/krBloomShaders.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/sprites/krSpriteRenderer.h"

krShader* LoadSpriteChildShader(const krString& name)
{
    krVideo* video = krEngine::Global().GetVideo();
    if (!video) return nullptr;
    krShader* shader = video->LoadShader(name, krPropertyTable());
    if (shader) shader->SetParent(krEngine::Global().GetSpriteRenderer());
    return shader;
}

void DeleteLightingShader(krShader*& shader)
{
    delete shader;
    shader = nullptr;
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
    DeleteLightingShader(blurX);
    DeleteLightingShader(blurY);
    DeleteLightingShader(finalPass);
}
