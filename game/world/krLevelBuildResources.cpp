/*
 * Creates the level's device resources and then fills them: textures, a copy of the constant pool,
 * and per vertex pool its materials, vertex formats and buffers. Every texture and pool is made
 * before any pixels or vertex and index bytes are copied in. Material bindings keep raw pointers
 * to render.textures entries and into render.vectorParameters, so both are filled before MakePool
 * runs and must not be reallocated afterwards. A texture the device could not make as described
 * keeps a null slot or stays without pixels, with a console message for the latter.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/world/krLevelBuild.h"
#include "game/world/krWorldScene.h"
#include "game/level/krLevelRules.h"
#include "game/world/objects/krWorldRender.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
// Only a record of exactly one description fills its slot; what the others
// made is released, not left in the device.
std::unique_ptr<krTexture> MakeTexture(krVideo& video, const krLevelTexture& texture)
{
    // An inFile of 0 means the texture is loaded from the device by its name.
    if (texture.inFile == 0) return std::unique_ptr<krTexture>(video.LoadTexture(texture.name));
    std::unique_ptr<krTexture> kept;
    for (const krLevelTextureDesc& entry : texture.descs)
    {
        std::unique_ptr<krTexture> made(video.CreateTexture(&entry.desc, 0));
        // A description the device cannot create is skipped.
        if (!made) continue;
        made->SetAddressU(entry.addressU);
        made->SetAddressV(entry.addressV);
        made->SetAddressW(entry.addressW);
        made->SetLodBias(entry.lod);
        // With two descriptions both textures are made and set up, then deleted at the end of
        // their iteration, and null is returned.
        if (texture.descs.size() == 1) kept = std::move(made);
    }
    return kept;
}

// The pixels go in only where the device made the texture as the file
// describes it: a clamped size or a fallback format would take other bytes.
void FillTexture(krVideo& video, krTexture& texture, const krLevelTexture& source)
{
    // Only the first description is compared with what the device made.
    const krTextureDesc& desc = source.descs[0].desc;
    if (texture.GetType() != krTexture::kTexture2DKind) return;
    if (texture.GetFormat() != desc.Format || texture.GetLevelCount() != int32_t(source.levels.size()) ||
        desc.AllocWidth > video.MaxTextureSize || desc.AllocHeight > video.MaxTextureSize)
    {
        krConsoleHub::Printf("Level texture %ls was not made as described; its pixels are left out",
                             source.name);
        return;
    }
    // Each level halves the size, with integer division: 256x128 gives 128x64, then 64x32.
    int32_t width = int32_t(texture.GetWidth());
    int32_t height = int32_t(texture.GetHeight());
    for (size_t level = 0; level < source.levels.size(); ++level)
    {
        const os::Rect rect{0, 0, width, height};
        const krLockedRect locked = texture.Lock(&rect, int32_t(level));
        const std::vector<uint8_t>& bytes = source.levels[level];
        // A null lock or an empty level skips the copy, but the level is still unlocked.
        if (locked.Bits && !bytes.empty()) std::memcpy(locked.Bits, bytes.data(), bytes.size());
        texture.Unlock(int32_t(level));
        width /= 2;
        height /= 2;
    }
}

// The shader file's name as the world's replacements have it.
krString ShaderName(const krLevelBuild& build, const krString& stored)
{
    // The trimmed name's hash is looked up in the world render's material names first, then in the
    // shader replacements under the same hash as int32_t; with neither it is the trimmed name
    // itself.
    const krString trimmed = stored.Trim();
    const uint32_t hash = trimmed.Hash();
    if (auto found = build.render.materialNames.find(hash); found != build.render.materialNames.end())
        return found->second;
    if (auto found = build.world.shaderReplacements.find(int32_t(hash));
        found != build.world.shaderReplacements.end())
        return found->second;
    return trimmed;
}

void BindMaterial(const krLevelBuild& build, const krLevelMaterial& material, krShader& shader)
{
    // Parameters the shader does not set come from the world's block.
    shader.SetParent(&build.world.params);
    for (const krLevelTextureBinding& binding : material.textureBindings)
    {
        const uint32_t id =
            shader.AddParamById(uint32_t(binding.paramId), krShaderParamTexture, false, false);
        // The texture slot may be null when its texture was not made; that null is what the shader
        // gets.
        shader.SetTexture(id, build.render.textures[size_t(binding.texture)].get());
    }
    for (const krLevelDataBinding& binding : material.dataBindings)
    {
        const uint32_t id = shader.AddParamById(uint32_t(binding.paramId), krShaderParamArray, false, false);
        // The shader points at byteSize bytes starting at poolIndex in render.vectorParameters.
        shader.SetData(id, build.render.vectorParameters.data() + binding.poolIndex, binding.byteSize);
    }
}

void MakePool(const krLevelBuild& build, const krLevelVertexPool& source, krWorldVertexPool& pool)
{
    krVideo& video = build.video;
    krPropertyTable instanced;
    // Each material loads the same shader twice: once with INSTANCED set to 1 and once with an
    // empty table.
    instanced.Set(krString(u"INSTANCED"), krString(u"1"));
    const krPropertyTable plain;
    pool.materials.resize(source.materials.size());
    for (size_t i = 0; i < source.materials.size(); ++i)
    {
        const krString name = ShaderName(build, source.materials[i].shader);
        krWorldMaterial& material = pool.materials[i];
        material.instancedShader.reset(video.LoadShader(name, instanced));
        material.shader.reset(video.LoadShader(name, plain));
        // Only shaders that loaded are bound.
        for (krShader* shader : {material.instancedShader.get(), material.shader.get()})
            if (shader) BindMaterial(build, source.materials[i], *shader);
    }
    pool.elements = source.elements;
    pool.vertexFormat.reset(video.CreateVertexFormat(source.elements));
    pool.instancedVertexFormat.reset(
        video.CreateVertexFormat(krWorldRender::InstancedElements(source.elements)));
    // A pool with no vertices or no indices gets no buffer of that kind, which FillBuffer then
    // skips.
    if (source.vertexCount != 0)
        pool.vertexBuffer.reset(video.CreateVertexBuffer(source.stride, source.vertexCount, false, true));
    if (source.indexCount != 0)
        pool.indexBuffer.reset(video.CreateIndexBuffer(source.indexCount, 0xFFFF, false, true));
}

template <class Buffer> void FillBuffer(Buffer* buffer, int32_t count, const void* bytes, size_t size)
{
    if (!buffer) return;
    // The first count elements are locked and size bytes copied; the buffer is unlocked even when
    // the lock gave null.
    if (void* target = buffer->Lock(krRange{0, count}, 0)) std::memcpy(target, bytes, size);
    buffer->Unlock();
}
} // namespace

void krBuildLevelResources(const krLevelBuild& build)
{
    const krLevelData& data = build.data;
    krWorldRender& render = build.render;
    render.textures.clear();
    render.textures.reserve(data.textures.size());
    // Textures keep the data's order, so a binding's texture index names the same slot here.
    for (const krLevelTexture& texture : data.textures)
        render.textures.push_back(MakeTexture(build.video, texture));
    // The constant pool is copied before MakePool takes pointers into it.
    render.vectorParameters = data.constantPool;
    render.vertexPools.resize(data.pools.size());
    for (size_t i = 0; i < data.pools.size(); ++i)
        MakePool(build, data.pools[i], render.vertexPools[i]);

    // Pixels go only into textures whose record carries them and that were made.
    for (size_t i = 0; i < data.textures.size(); ++i)
        if (krLevelTextureCarriesPixels(data.textures[i]) && render.textures[i])
            FillTexture(build.video, *render.textures[i], data.textures[i]);
    for (size_t i = 0; i < data.pools.size(); ++i)
    {
        const krLevelVertexPool& pool = data.pools[i];
        FillBuffer(render.vertexPools[i].vertexBuffer.get(), pool.vertexCount, pool.vertices.data(),
                   pool.vertices.size());
        // Indices are 16-bit, so the byte count is twice the number of indices.
        FillBuffer(render.vertexPools[i].indexBuffer.get(), pool.indexCount, pool.indices.data(),
                   pool.indices.size() * sizeof(uint16_t));
    }
}
