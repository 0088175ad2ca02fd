#pragma once
// The effect file's DecalContainer: a decal renderer with a name, in its
// game's table of named containers while it is in a scene, where decal
// emitters of that game find it. On entering
// a scene it hands its texture to its shader as "DecalTexture". Never copied
// per effect instance.
#include "engine/core/scene/krScene.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"
#include "game/fx/decals/krWiiDecalRenderer.h"

class krDecalContainer : public krWiiDecalRenderer, public krXmlElementHandler
{
    KR_CLASS(krDecalContainer, krWiiDecalRenderer)
public:
    static constexpr const char16_t* kRegistryKind = u"DecalContainer";

    explicit krDecalContainer(krRunningGame& game) : krWiiDecalRenderer(game), registration_(game) {}

    static void DeclareMessages(krMessageDeclarer<krDecalContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krDecalContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krDecalContainer::OnSceneDel>();
    }

    // Name, Count, Texture (its addressing clamped), Shader, in the order they
    // stand; a later Texture or Shader replaces the earlier one.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }

    // Registers (the first container of a name keeps it) and binds the
    // texture; a container without a shader binds nothing.
    virtual void OnSceneAdd();
    virtual void OnSceneDel() { registration_.Leave(); }

    const krString& GetName() const { return registration_.GetName(); }

private:
    krContainerRegistration<krDecalContainer> registration_;
};
