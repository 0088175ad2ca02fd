/*
 * Pools scratch textures, depth-stencil buffers and render targets for krVideo's acquire and
 * release calls. Each acquire searches its list for a free entry whose key equals the request. If
 * none is free, it makes a new object through the device and files it as held. ReleaseBuffer
 * chooses the list by the object's type and marks the matching entry free. Entries leave a list
 * only through ReleasePooledBuffers, which deletes their objects. The lists are function-local
 * statics shared by every device.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"

#include <cstring>
#include <vector>

namespace
{

bool SameDesc(const krTextureDesc& a, const krTextureDesc& b)
{
    // Byte for byte: a description that was not value-initialised is another key.
    return std::memcmp(&a, &b, sizeof(krTextureDesc)) == 0;
}

// Keyed by the whole description alone.
struct TexEntry
{
    krTextureDesc key;
    krTexture* object = nullptr;
    bool free = false;

    bool Matches(const TexEntry& other) const { return SameDesc(key, other.key); }
};

// Keyed by every field except object and free.
struct DSEntry
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t formatCode = 0;
    bool discard = false;
    int32_t multisampleType = 0;
    int32_t multisampleQuality = 0;
    krTexture* object = nullptr;
    bool free = false;

    bool Matches(const DSEntry& o) const
    {
        return width == o.width && height == o.height && formatCode == o.formatCode && discard == o.discard &&
               multisampleType == o.multisampleType && multisampleQuality == o.multisampleQuality;
    }
};

// Keyed by the description plus both multisample settings.
struct RTEntry
{
    krTextureDesc key;
    int32_t multisampleType = 0;
    int32_t multisampleQuality = 0;
    krTexture* object = nullptr;
    bool free = false;

    bool Matches(const RTEntry& o) const
    {
        return SameDesc(key, o.key) && multisampleType == o.multisampleType &&
               multisampleQuality == o.multisampleQuality;
    }
};

// One set for the whole program, whichever device is current. At exit the lists
// go without deleting what they still hold.
struct Pools
{
    std::vector<TexEntry> textures;
    std::vector<DSEntry> depths;
    std::vector<RTEntry> targets;
};

Pools& ThePools()
{
    // Made on first use and shared by all three kinds of buffer.
    static Pools pools;
    return pools;
}

// The first free entry made for the same request, else a new object. An object
// the device could not make leaves no entry behind, so the pool does not grow
// with every failed request.
template <class Entry, class Make> krTexture* Acquire(std::vector<Entry>& pool, Entry request, Make make)
{
    // The search is linear and the first match wins. Clearing free ensures an object is never held
    // by two callers at once.
    for (Entry& entry : pool)
        if (entry.free && entry.Matches(request))
        {
            entry.free = false;
            return entry.object;
        }
    request.object = make();
    // A failed creation returns null and leaves no entry.
    if (request.object == nullptr) return nullptr;
    request.free = false;
    // The copy stored in the list is marked held, and its object goes to the caller.
    pool.push_back(request);
    return request.object;
}

// The object is only marked free, never deleted. Null, an object in no entry, or a second
// give-back changes nothing beyond that.
template <class Entry> void GiveBack(std::vector<Entry>& pool, krTexture* object)
{
    for (Entry& entry : pool)
        if (entry.object == object)
        {
            entry.free = true;
            return;
        }
}

template <class Entry> void DeleteAll(std::vector<Entry>& pool)
{
    // Taken out first: a dying object may reach the pools again.
    std::vector<Entry> entries;
    // Swapping empties the pool before any delete, so a re-entrant call sees an empty list.
    entries.swap(pool);
    for (Entry& entry : entries)
        delete entry.object;
}

} // namespace

krTexture* krVideo::AcquireTexBuffer(const krTextureDesc& desc)
{
    TexEntry request;
    request.key = desc;
    return Acquire(ThePools().textures, request,
                   [&]
                   {
                       // The message is printed only when a new object is made, never on reuse.
                       krConsoleHub::Printf("Creating new texbuffer(%d, %d)", desc.Width, desc.Height);
                       return CreateTexture(&desc, 0);
                   });
}

krTexture* krVideo::AcquireDSBuffer(const int32_t size[2], int32_t formatCode, bool discard,
                                    int32_t multisampleType, int32_t multisampleQuality)
{
    // size[0] is the width and size[1] the height.
    const DSEntry request{size[0], size[1], formatCode, discard, multisampleType, multisampleQuality};
    return Acquire(ThePools().depths, request,
                   [&]
                   {
                       krConsoleHub::Printf("Creating new dsbuffer");
                       // Passing no colour source asks for a depth buffer that suits the back
                       // buffer.
                       return CreateDepthStencil(size, formatCode, discard, nullptr, multisampleType,
                                                 multisampleQuality);
                   });
}

krTexture* krVideo::AcquireRTBuffer(const krTextureDesc& desc, int32_t multisampleType,
                                    int32_t multisampleQuality)
{
    RTEntry request;
    request.key = desc;
    request.multisampleType = multisampleType;
    request.multisampleQuality = multisampleQuality;
    return Acquire(ThePools().targets, request,
                   [&]
                   {
                       krConsoleHub::Printf("Creating new rtbuffer");
                       return CreateRenderTarget(&desc, multisampleType, multisampleQuality);
                   });
}

void krVideo::ReleaseBuffer(krTexture* object)
{
    if (object == nullptr) return;
    Pools& pools = ThePools();
    // The object's type picks the list. Anything that is neither a render-target nor a
    // depth-stencil surface is looked up among the textures.
    switch (object->GetType())
    {
    case krTexture::kRenderTargetSurfaceKind:
        GiveBack(pools.targets, object);
        break;
    case krTexture::kDepthStencilSurfaceKind:
        GiveBack(pools.depths, object);
        break;
    default:
        GiveBack(pools.textures, object);
        break;
    }
}

void krVideo::ReleasePooledBuffers()
{
    Pools& pools = ThePools();
    // Every list is emptied, including the entries callers still hold.
    DeleteAll(pools.textures);
    DeleteAll(pools.depths);
    DeleteAll(pools.targets);
}
