#pragma once
// A shader parameter block: named values (floats, vectors, matrices, arrays,
// textures) that the game hands to shaders. Meshes, the sprite renderer, every
// shader object and many renderers are built on one. Parameters are addressed by
// a 32-bit id, the case-sensitive byte hash of the name, which callers compute
// once and keep.
//
// A block may have a parent (not owned; it must outlive the block) that lookups
// continue in: reading finds the first block up the chain that holds the id;
// writing skips entries marked local in ancestors, so a shared block can keep
// its values from being overwritten through the blocks below it. Writing never
// creates a parameter: callers add theirs first. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderParamEntry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class krTexture;
class krVideo;
struct krMeshTextureSlot;

// The id that stands for no parameter.
inline constexpr uint32_t kNoShaderParam = 0xFFFFFFFF;

class krShaderParams
{
public:
    krShaderParams() = default;
    virtual ~krShaderParams() = default;
    krShaderParams(const krShaderParams&) = delete;
    krShaderParams& operator=(const krShaderParams&) = delete;

    // Blocks that cache what they found through the chain drop it here.
    virtual void SetParent(krShaderParams* parent) { parent_ = parent; }
    krShaderParams* GetParent() const { return parent_; }

    // kNoShaderParam for an empty name.
    static uint32_t IdOf(const krString& name);
    // The name kept for the id; the engine keeps none, so always empty.
    static krString GetParamName(uint32_t id);

    // Adds the parameter to this block (the parent chain is not asked) unless
    // the block holds the id already, whose entry then stays as it is. Returns
    // the id; an empty name gives 0. Floats are never owned.
    uint32_t AddParam(const krString& name, int32_t type, bool local, bool ownsValue);
    // The same for an id read from a file; the entry is named "None".
    uint32_t AddParamById(uint32_t id, int32_t type, bool local, bool ownsValue);
    // Adds a copy of every entry of source whose id this block lacks.
    void CopyParams(const krShaderParams& source);

    // The first entry up the chain that holds the id, local or not. False, out
    // untouched, when none does (out is set to null for kNoShaderParam).
    bool FindById(uint32_t id, krShaderParamEntry** out) const;

    // Each returns whether a writable entry was found and took the value (see
    // krShaderParamEntry for which kinds take which values).
    bool SetData(uint32_t id, const void* data, int32_t size);
    bool SetMatrix34(uint32_t id, const float* matrix) { return SetData(id, matrix, 48); }
    bool SetMatrix44(uint32_t id, const float* matrix) { return SetData(id, matrix, 64); }
    bool SetTexture(uint32_t id, krTexture* texture);
    bool SetFloat(uint32_t id, float value);
    bool PushData(uint32_t id, const void* data, int32_t size);
    bool PushMatrix34(uint32_t id, const float* matrix) { return PushData(id, matrix, 48); }
    bool PushValue48(uint32_t id, const void* value) { return PushData(id, value, 48); }
    bool PushMatrix44(uint32_t id, const float* matrix) { return PushData(id, matrix, 64); }
    bool PopValue(uint32_t id);

    // Loads the textures a mesh material names, for one level of detail, and
    // sets them as owned texture parameters of this block. For a slot naming
    // rock.tga the first file the texture folders have of rock<detail><variant>.KRT,
    // rock<variant>.KRT and rock<detail>.KRT is loaded, else rock.tga as it
    // stands. Unless the material names "Tex1" itself, the first loaded file
    // with a companion "<name>_S.KRT" also loads that as "Tex1".
    // Each texture comes from load (in the game the video device's LoadTexture)
    // with one reference, which the block keeps.
    using TextureLoader = std::function<krTexture*(const krString& name)>;
    void LoadTextures(const TextureLoader& load, const std::vector<krMeshTextureSlot>& slots,
                      const krString& variant, const krString& detailSuffix);
    void LoadTextures(krVideo* video, const std::vector<krMeshTextureSlot>& slots, const krString& variant,
                      const krString& detailSuffix);

    // This block's own entries, in the order of their ids as signed numbers.
    const std::map<int32_t, std::unique_ptr<krShaderParamEntry>>& GetEntries() const { return entries_; }

private:
    uint32_t AddEntry(uint32_t id, int32_t type, const krString& name, bool local, bool ownsValue);
    krShaderParamEntry* FindOwn(uint32_t id) const;
    // A parameter of another kind under the name keeps its value; the texture
    // then goes back.
    void SetLoadedTexture(const krString& name, krTexture* texture);
    // This block's entry, else the first one up the chain that is not local.
    krShaderParamEntry* FindForWriting(uint32_t id) const;

    krShaderParams* parent_ = nullptr;
    std::map<int32_t, std::unique_ptr<krShaderParamEntry>> entries_;
};
