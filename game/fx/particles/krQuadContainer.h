#pragma once
// A named pool of quads: the effect file's QuadContainer, a batch renderer
// that quad emitters anywhere find by its name while it is in a scene.
#include "engine/core/scene/krScene.h"
#include "game/fx/particles/krFastQuadRenderer.h"
#include "game/fx/particles/krNamedPool.h"

class krQuadContainer : public krNamedPool<krFastQuadRenderer, krQuadContainer>
{
    KR_CLASS(krQuadContainer, krFastQuadRenderer)
public:
    static constexpr const char16_t* kRegistryKind = u"QuadContainer";

    // Parented to the world parameters of that game.
    explicit krQuadContainer(krRunningGame& game) : krNamedPool(game) {}

    static void DeclareMessages(krMessageDeclarer<krQuadContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krQuadContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krQuadContainer::OnSceneDel>();
    }

    // Name, MaxQuads, Texture, Shader, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
};
