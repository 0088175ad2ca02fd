#pragma once
// The effect file's LightContainer: a named set of light-shader variants, the
// element's shader compiled with the lighting features it asks for for one,
// two and three lights a pass (one light with shadows). It holds them while
// it lives and is in its game's table of named containers while it is in a
// scene.
#include "engine/video/shaders/krShader.h"
#include "game/fx/core/krFileContainer.h"

#include <memory>
#include <vector>

class krLightContainer : public krFileContainer<krLightContainer>
{
    KR_CLASS(krLightContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"LightContainer";

    using krFileContainer::krFileContainer;
    // Variants without shadows: one to three lights a pass.
    static constexpr int32_t kMaxLights = 3;

    static void DeclareMessages(krMessageDeclarer<krLightContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krLightContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krLightContainer::OnSceneDel>();
    }

    // Name, Shader and the switches Diffuse, Specular, Fogging, WorldShadow
    // and LocalShadow; compiles the variants. Always 1.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;

    // Entry i was compiled for i + 1 lights: the first whatever its state, the
    // others up to the first that is not complete.
    const std::vector<std::unique_ptr<krShader>>& GetShaders() const { return shaders_; }

private:
    void Compile(const krString& shaderName, const krPropertyTable& features, int32_t variants);

    std::vector<std::unique_ptr<krShader>> shaders_;
};
