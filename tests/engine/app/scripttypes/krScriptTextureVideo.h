#pragma once
// A video device that makes textures for the script types' tests: counted
// texture objects with a name cache, plain or animated as a test marks them,
// all ended with the device.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krTexture.h"

#include <memory>
#include <string>
#include <vector>

class ScriptTextureVideo;

// One class for both kinds: GetKind tells which, as it does for real textures.
class ScriptTexture : public krAnimatedTexture
{
public:
    ScriptTexture(ScriptTextureVideo& device, const krString& name, int32_t kind)
        : device_(device), name_(name), kind_(kind)
    {
    }

    int32_t GetKind() const override { return kind_; }
    void Release(int32_t count) override;
    void GetName(krString& name) const override { name = name_; }
    krTexture* AddRef() override;

    void SetFrame(int32_t value) override
    {
        frame = value;
        frameTime = 0.0f;
    }
    void SetLoopCount(int32_t count) override { loopCount = count; }
    void Play() override { playing = true; }
    void Pause() override { playing = false; }

    int32_t references = 1;
    int32_t frame = 0;
    float frameTime = 0.0f;
    int32_t loopCount = 0;
    bool playing = false;

private:
    ScriptTextureVideo& device_;
    krString name_;
    int32_t kind_;
};

class ScriptTextureVideo : public D3D9Video
{
public:
    ScriptTextureVideo() : D3D9Video(gfx::Factory::Create()) {}

    // Fails (null, with a console line) for a size below 1.
    krTexture* CreateTexture(const krTextureDesc* desc, uint32_t id) override;
    // Fails (null, with a console line) for names marked missing.
    krTexture* LoadTexture(const krString& name) override;

    void MarkAnimated(const krString& name) { animatedNames.emplace_back(name.View()); }
    void MarkMissing(const krString& name) { missingNames.emplace_back(name.View()); }
    ScriptTexture* NewTexture(const krString& name, int32_t kind);
    // Ends the texture at once (its last reference went back).
    void EndTexture(ScriptTexture* texture);
    // Textures alive now, oldest first, the cache's included.
    const std::vector<std::unique_ptr<ScriptTexture>>& GetTextures() const { return textures_; }

    std::vector<krTextureDesc> created;
    std::vector<std::u16string> animatedNames;
    std::vector<std::u16string> missingNames;

private:
    bool Lists(const std::vector<std::u16string>& names, const krString& name) const;

    // The cache holds one reference on each loaded texture.
    std::vector<std::pair<krString, krHandle>> cache_;
    std::vector<std::unique_ptr<ScriptTexture>> textures_;
};
