#pragma once
// The effect file's ShaderContainer: creates a shader, without variables,
// from every description file its FileName patterns match when its element
// is read (also one that did not compile) and owns them for as long as it
// lives. It is in its game's table of named containers while it is in a
// scene; nothing looks it up.
#include "engine/core/base/krClass.h"
#include "engine/video/shaders/krShader.h"
#include "game/fx/core/krFileContainer.h"

#include <memory>
#include <vector>

class krShaderContainer : public krFileContainer<krShaderContainer>
{
    KR_CLASS(krShaderContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"ShaderContainer";

    using krFileContainer::krFileContainer;

    static void DeclareMessages(krMessageDeclarer<krShaderContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krShaderContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krShaderContainer::OnSceneDel>();
    }

    // Name and FileName, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;

    // One per listed file, in listing order.
    const std::vector<std::unique_ptr<krShader>>& GetShaders() const { return shaders_; }

private:
    std::vector<std::unique_ptr<krShader>> shaders_;
};
