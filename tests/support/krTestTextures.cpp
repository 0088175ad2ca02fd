/*
 * A texture device double that owns every texture it makes and drops one when its references run
 * out. LoadTexture shares textures by name through a cache of handles, fails for names in
 * missingNames, and gives names in animatedNames the animated kind, whose AddRef hands out a new
 * texture instead of sharing.
 */
#include "tests/support/krTestTextures.h"

#include "engine/core/console/krConsoleHub.h"

#include <algorithm>

void TestTexture::Release(int32_t count)
{
    references -= count;
    // EndTexture destroys this object, so nothing may touch it after this call.
    if (references <= 0) device_.EndTexture(this);
}

krTexture* TestTexture::AddRef()
{
    if (kind_ == kAnimatedKind) return device_.NewTexture(name_, kind_);
    ++references;
    return this;
}

TestTexture* TestTextureDevice::NewTexture(const krString& name, int32_t kind)
{
    textures_.push_back(std::make_unique<TestTexture>(*this, name, kind));
    return textures_.back().get();
}

void TestTextureDevice::EndTexture(TestTexture* texture)
{
    std::erase_if(textures_, [texture](const auto& held) { return held.get() == texture; });
}

bool TestTextureDevice::Lists(const std::vector<std::u16string>& names, const krString& name) const
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const auto& listed) { return name.EqualsW(listed.c_str()); });
}

krTexture* TestTextureDevice::CreateTexture(const krTextureDesc& desc, int32_t)
{
    // Recorded before the size check, so failed requests show up too.
    created.push_back(desc);
    if (desc.width < 1 || desc.height < 1)
    {
        krConsoleHub::PrintfLevel1("^1Texture of %d x %d could not be created", desc.width, desc.height);
        return nullptr;
    }
    return NewTexture(krString(), desc.kind);
}

krTexture* TestTextureDevice::LoadTexture(const krString& name)
{
    for (const auto& [cachedName, handle] : cache_)
        if (cachedName.Equals(name))
            if (krTexture* cached = krTexture::FromHandle(handle)) return cached->AddRef();
    if (Lists(missingNames, name))
    {
        krConsoleHub::PrintfLevel1("^1Texture %ls could not be loaded", name);
        return nullptr;
    }
    TestTexture* texture = NewTexture(name, Lists(animatedNames, name) ? krTexture::kAnimatedKind : 0);
    cache_.emplace_back(name, texture->GetHandle());
    return texture->AddRef();
}
