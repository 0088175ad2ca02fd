#include "tests/engine/app/scripttypes/krScriptTextureVideo.h"

#include "engine/core/console/krConsoleHub.h"

#include <algorithm>

void ScriptTexture::Release(int32_t count)
{
    references -= count;
    if (references <= 0) device_.EndTexture(this);
}

krTexture* ScriptTexture::AddRef()
{
    if (kind_ == kAnimatedKind) return device_.NewTexture(name_, kind_);
    ++references;
    return this;
}

ScriptTexture* ScriptTextureVideo::NewTexture(const krString& name, int32_t kind)
{
    textures_.push_back(std::make_unique<ScriptTexture>(*this, name, kind));
    return textures_.back().get();
}

void ScriptTextureVideo::EndTexture(ScriptTexture* texture)
{
    std::erase_if(textures_, [texture](const auto& held) { return held.get() == texture; });
}

bool ScriptTextureVideo::Lists(const std::vector<std::u16string>& names, const krString& name) const
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const auto& listed) { return name.EqualsW(listed.c_str()); });
}

krTexture* ScriptTextureVideo::CreateTexture(const krTextureDesc* desc, uint32_t)
{
    created.push_back(*desc);
    if (desc->Width < 1 || desc->Height < 1)
    {
        krConsoleHub::PrintfLevel1("^1Texture of %d x %d could not be created", desc->Width, desc->Height);
        return nullptr;
    }
    return NewTexture(krString(), desc->Kind);
}

krTexture* ScriptTextureVideo::LoadTexture(const krString& name)
{
    for (const auto& [cachedName, handle] : cache_)
        if (cachedName.Equals(name))
            if (krTexture* cached = krTexture::FromHandle(handle)) return cached->AddRef();
    if (Lists(missingNames, name))
    {
        krConsoleHub::PrintfLevel1("^1Texture %ls could not be loaded", name);
        return nullptr;
    }
    ScriptTexture* texture = NewTexture(name, Lists(animatedNames, name) ? krTexture::kAnimatedKind : 0);
    cache_.emplace_back(name, texture->GetHandle());
    return texture->AddRef();
}
