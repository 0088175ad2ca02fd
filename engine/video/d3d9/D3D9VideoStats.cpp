// The device's resource counts on the console, and on request every texture
// written as a PNG file below "TexDump".
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9TextureBase.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderInstance.h"

#include <algorithm>

namespace
{

// The part of a texture's name after its last backslash.
krString LeafName(const krString& name)
{
    // For example, "textures\\rock.dds" gives "rock.dds", and a name with no backslash is returned
    // whole.
    const std::u16string_view text = name.View();
    const size_t slash = text.rfind(u'\\');
    return slash == text.npos ? name : krString(text.substr(slash + 1));
}

// Counts only the buffers whose store lives in the default pool.
template <class Buffer> int32_t DefaultPoolCount(const std::vector<Buffer*>& buffers)
{
    return int32_t(std::count_if(buffers.begin(), buffers.end(),
                                 [](const Buffer* buffer)
                                 { return buffer->Store.Pool == gfx::Pool::Default; }));
}

} // namespace

void D3D9Video::PrintResourceStats(int32_t mode)
{
    int32_t written = 0;
    // Bit 2 dumps the textures that have no id, numbered in list order.
    if (mode & 2)
    {
        int32_t index = 0;
        for (D3D9TextureBase* texture : Textures)
        {
            // For example, the third such texture, named "a\\b.dds", is written as
            // TexDump\\GEN2_b.dds.png.
            texture->Save(krString::Format(u"TexDump\\GEN%d_%ls.png", index++, LeafName(texture->GetName())));
            ++written;
        }
    }
    // Bit 1 dumps the textures held by id, with the running index after the name.
    if (mode & 1)
    {
        int32_t index = 0;
        for (const auto& [id, texture] : TexturesById)
        {
            texture->Save(
                krString::Format(u"TexDump\\%ls_____%d.png", LeafName(texture->GetName()), index++));
            ++written;
        }
    }

    krConsoleHub::Printf("Resource stats:");
    krConsoleHub::Printf("LoadedTextures = %d", int32_t(TexturesById.size()));
    krConsoleHub::Printf("LoadedVBs = %d", int32_t(VertexBuffers.size()));
    for (const D3D9VertexBuffer* buffer : VertexBuffers)
    {
        // Only default-pool vertex buffers are listed by name and size, although the count above
        // covers all of them.
        if (buffer->Store.Pool != gfx::Pool::Default) continue;
        krConsoleHub::Printf("%ls", buffer->Name);
        krConsoleHub::Printf("VertexSize = %d, VertexCount = %d", buffer->Stride, buffer->VertexCount);
    }
    krConsoleHub::Printf("LoadedIBs = %d", int32_t(IndexBuffers.size()));
    for (const D3D9IndexBuffer* buffer : IndexBuffers)
        if (buffer->Store.Pool == gfx::Pool::Default) krConsoleHub::Printf("%ls", buffer->Name);
    PrintLoadedShaders();

    // This second block counts the files written and only the default-pool buffers, so its numbers
    // can differ from those printed above.
    krConsoleHub::Printf("LoadedTextures = %d", written);
    krConsoleHub::Printf("LoadedVBs = %d", DefaultPoolCount(VertexBuffers));
    krConsoleHub::Printf("LoadedIBs = %d", DefaultPoolCount(IndexBuffers));
    krConsoleHub::Printf("LoadedVFs = %d", int32_t(VertexDeclarations.size()));
    krConsoleHub::Printf("LoadedShaders = %d", int32_t(Shaders.size()));
    krConsoleHub::Printf("LoadedDSs = %d", int32_t(DepthStencils.size()));
    krConsoleHub::Printf("LoadedRTs = %d", int32_t(RenderTargets.size()));
    krConsoleHub::Printf("OcclusionTests = %d", int32_t(Queries.size()));
    // These are the device queries waiting in the spare pool for reuse.
    krConsoleHub::Printf("OccluderBuffer = %d", int32_t(SpareQueries.size()));
    krConsoleHub::Printf("Listeners = %d", int32_t(Listeners.size()));
}
