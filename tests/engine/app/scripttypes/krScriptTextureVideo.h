#pragma once
// A video device that makes textures for the script types' tests: each texture
// counts the objects alive on it and ends with the last; loads share a name
// cache that keeps one object per name. Names marked animated load as real
// animations of five frames. Every object still alive ends with the device.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krTexture.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <memory>
#include <string>
#include <vector>

class ScriptTextureVideo;

struct ScriptTexture
{
    krString name;
    int32_t references = 0; // objects alive on it
    float width = 0.0f;
    float height = 0.0f;
    // What the last copy from memory wrote: its rows, pitch and format code.
    std::vector<uint8_t> copied;
    int32_t copiedPitch = 0;
    int32_t copiedFormat = -1;
};

class ScriptTextureObject : public krTexture
{
public:
    ScriptTextureObject(ScriptTextureVideo& device, ScriptTexture& texture);
    ~ScriptTextureObject() override;

    int32_t GetType() const override { return 0; }
    int32_t GetFormat() const override { return 0; }
    krString GetName() const override { return texture_.name; }
    float GetWidth() const override { return texture_.width; }
    float GetHeight() const override { return texture_.height; }
    void CopyFromMemory(const os::Rect* sourceRect, int32_t level, const krLockedRect* source,
                        int32_t formatCode) override;
    krTexture* Clone() override;

private:
    ScriptTextureVideo& device_;
    ScriptTexture& texture_;
};

class ScriptTextureVideo : public D3D9Video
{
public:
    ScriptTextureVideo() : D3D9Video(gfx::raster::CreateFactory()) {}
    ~ScriptTextureVideo() override;

    // Fails (null, with a console line) for a size below 1.
    krTexture* CreateTexture(const krTextureDesc* desc, uint32_t id) override;
    // Fails (null, with a console line) for names marked missing.
    krTexture* LoadTexture(const krString& name) override;

    void MarkAnimated(const krString& name) { animatedNames.emplace_back(name.View()); }
    void MarkMissing(const krString& name) { missingNames.emplace_back(name.View()); }
    ScriptTextureObject* NewTexture(const krString& name);
    // Textures alive now, oldest first, the cache's included.
    const std::vector<std::unique_ptr<ScriptTexture>>& GetTextures() const { return textures_; }

    // Kept by the objects themselves.
    void ObjectMade(krTexture* object) { objects_.push_back(object); }
    void ObjectGone(krTexture* object, ScriptTexture& texture);

    std::vector<krTextureDesc> created;
    std::vector<std::u16string> animatedNames;
    std::vector<std::u16string> missingNames;

private:
    bool Lists(const std::vector<std::u16string>& names, const krString& name) const;
    krTexture* NewAnimation(const krString& name);

    std::vector<std::pair<krString, krHandle>> cache_;
    std::vector<std::unique_ptr<ScriptTexture>> textures_;
    std::vector<krTexture*> objects_;
};
