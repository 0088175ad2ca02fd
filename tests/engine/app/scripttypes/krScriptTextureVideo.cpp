/*
 * Implements the test texture device. Each ScriptTexture is owned by the device and counts the
 * ScriptTextureObjects on it; an object registers itself when made and unregisters when deleted,
 * and the texture is dropped when its count reaches zero. Loads go through a name cache that keeps
 * one object's handle per name and hand out clones, so the cache's object holds one reference for
 * as long as it lives.
 */
#include "tests/engine/app/scripttypes/krScriptTextureVideo.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krAnimatedTexture.h"

#include <algorithm>
#include <utility>

namespace
{
// The frames of the test animations: plain objects of no texture.
class ScriptFrame : public krTexture
{
public:
    explicit ScriptFrame(krString name) : name_(std::move(name)) {}
    int32_t GetType() const override { return 0; }
    int32_t GetFormat() const override { return 0; }
    krString GetName() const override { return name_; }

private:
    krString name_;
};
} // namespace

ScriptTextureObject::ScriptTextureObject(ScriptTextureVideo& device, ScriptTexture& texture)
    : device_(device), texture_(texture)
{
    ++texture.references;
    device.ObjectMade(this);
}

ScriptTextureObject::~ScriptTextureObject()
{
    // This is the last use of texture_, because ObjectGone may destroy it.
    device_.ObjectGone(this, texture_);
}

void ScriptTextureObject::CopyFromMemory(const os::Rect* sourceRect, int32_t, const krLockedRect* source,
                                         int32_t formatCode)
{
    if (!sourceRect || !source) return;
    const auto* bytes = static_cast<const uint8_t*>(source->Bits);
    // Copies Pitch bytes for each row of the rectangle, so 32 rows at pitch 128 keep 4096 bytes;
    // the level argument is ignored.
    texture_.copied.assign(bytes, bytes + size_t(source->Pitch) * size_t(sourceRect->Height()));
    texture_.copiedPitch = source->Pitch;
    texture_.copiedFormat = formatCode;
}

krTexture* ScriptTextureObject::Clone()
{
    // A second object on the same texture, which adds one reference.
    return new ScriptTextureObject(device_, texture_);
}

ScriptTextureVideo::~ScriptTextureVideo()
{
    // The list is taken out first, so the ObjectGone call that each delete makes erases from the
    // now empty member and not from the vector being walked.
    for (krTexture* object : std::exchange(objects_, {}))
        delete object;
}

ScriptTextureObject* ScriptTextureVideo::NewTexture(const krString& name)
{
    textures_.push_back(std::make_unique<ScriptTexture>());
    textures_.back()->name = name;
    return new ScriptTextureObject(*this, *textures_.back());
}

void ScriptTextureVideo::ObjectGone(krTexture* object, ScriptTexture& texture)
{
    std::erase(objects_, object);
    // At zero the owning unique_ptr is erased, which frees the ScriptTexture.
    if (--texture.references == 0)
        std::erase_if(textures_, [&texture](const auto& held) { return held.get() == &texture; });
}

krTexture* ScriptTextureVideo::NewAnimation(const krString& name)
{
    auto* animation = new krAnimatedTexture(name, nullptr, 0);
    animation->Frames.push_back(std::make_unique<ScriptFrame>(name));
    // Five steps of 0.1 each over the one frame.
    for (int i = 0; i < 5; ++i)
        animation->Sequence.push_back({animation->Frames[0].get(), 0.1f});
    return animation->NewInstance();
}

bool ScriptTextureVideo::Lists(const std::vector<std::u16string>& names, const krString& name) const
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const auto& listed) { return name.EqualsW(listed.c_str()); });
}

krTexture* ScriptTextureVideo::CreateTexture(const krTextureDesc* desc, uint32_t)
{
    created.push_back(*desc);
    // The description is recorded even when creation then fails.
    if (desc->Width < 1 || desc->Height < 1)
    {
        krConsoleHub::PrintfLevel1("^1Texture of %d x %d could not be created", desc->Width, desc->Height);
        return nullptr;
    }
    ScriptTextureObject* made = NewTexture(krString());
    textures_.back()->width = float(desc->Width);
    textures_.back()->height = float(desc->Height);
    return made;
}

krTexture* ScriptTextureVideo::LoadTexture(const krString& name)
{
    for (const auto& [cachedName, handle] : cache_)
        if (cachedName.Equals(name))
            if (krTexture* cached = krTexture::FromHandle(handle)) return cached->Clone();
    if (Lists(missingNames, name))
    {
        krConsoleHub::PrintfLevel1("^1Texture %ls could not be loaded", name);
        return nullptr;
    }
    krTexture* kept = Lists(animatedNames, name) ? NewAnimation(name) : NewTexture(name);
    // A ScriptTextureObject registers itself in its constructor; an animation instance does not,
    // so it is registered here and then ends with the device.
    if (kept->GetType() == krTexture::kAnimatedKind) ObjectMade(kept);
    cache_.emplace_back(name, kept->GetHandle());
    // The cache keeps kept and the caller gets a clone, so a first load leaves two references: the
    // cache's and the caller's.
    return kept->Clone();
}
