#pragma once
// The effect file's TextureContainer: loads every texture its FileName
// patterns match when its element is read and holds one reference to each
// for as long as it lives, so that they stay loaded. It is in its game's table
// of named containers while it is in a scene; nothing looks it up.
#include "engine/core/base/krClass.h"
#include "engine/video/krTexture.h"
#include "game/fx/core/krFileContainer.h"

#include <deque>

class krTextureContainer : public krFileContainer<krTextureContainer>
{
    KR_CLASS(krTextureContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"TextureContainer";

    using krFileContainer::krFileContainer;

    static void DeclareMessages(krMessageDeclarer<krTextureContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krTextureContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krTextureContainer::OnSceneDel>();
    }

    // Name and FileName, in the order they stand.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;

    // One per listed file, in listing order; a reference is empty where the
    // device gave no texture (or has ended).
    const std::deque<krTextureRef>& GetTextures() const { return textures_; }

private:
    std::deque<krTextureRef> textures_;
};
