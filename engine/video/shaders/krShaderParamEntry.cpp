/*
 * Keeps one shader parameter's value, the values pushed over it, its change count and its content
 * hash. Floats go through SetFloat, which sets the hash at once. Textures go through StoreTexture.
 * Byte kinds pass Accepts and then StoreBytes, which either copies into an owned, grow-only buffer
 * or keeps the caller's pointer. Every set, push and pop moves the change count on, and all but
 * SetFloat mark the hash stale for GetHash to recompute. Push and pop keep a stack of pointer,
 * size and capacity, and the destructor frees the current value and every saved buffer.
 */
#include "engine/video/shaders/krShaderParamEntry.h"

#include "engine/core/base/krMemory.h"
#include "engine/video/krTexture.h"

#include <bit>
#include <cstring>

namespace
{
// The entry owns its texture object.
void GiveBackTexture(void* handle)
{
    // Deleting a null handle does nothing, so an owning entry with no texture can be released
    // safely.
    delete static_cast<krTexture*>(handle);
}

krTexture* NewTextureHandle(void* handle)
{
    return handle != nullptr ? static_cast<krTexture*>(handle)->Clone() : nullptr;
}

// Folds each byte through krString::HashStep, starting from 0, so zero bytes hash to 0.
uint32_t ContentHash(const void* data, size_t size)
{
    uint32_t hash = 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = krString::HashStep(hash, bytes[i]);
    return hash;
}
} // namespace

// Ownership is forced off for floats, so a float entry never frees anything.
krShaderParamEntry::krShaderParamEntry(uint32_t id, int32_t type, const krString& name, krShaderParams* owner,
                                       bool local, bool ownsValue)
    : id_(id), type_(type), owner_(owner), local_(local), ownsValue_(ownsValue && type != krShaderParamFloat),
      name_(name)
{
}

krShaderParamEntry::~krShaderParamEntry()
{
    ReleaseValue();
    // Only byte kinds can be pushed (Accepts rejects floats and textures), so every saved pointer
    // is a MemAlloc buffer or a borrowed one.
    if (ownsValue_)
        for (const SavedValue& value : saved_)
            MemFree(value.pointer);
}

uint32_t krShaderParamEntry::ComputeHash()
{
    // A texture's content is which texture it is.
    if (type_ == krShaderParamTexture)
        hash_ = ContentHash(&pointer_, sizeof pointer_) ^ uint32_t(size_);
    else
        hash_ = ContentHash(GetData(), GetData() ? size_t(size_) : 0) ^ uint32_t(size_);
    hashStale_ = false;
    return hash_;
}

bool krShaderParamEntry::SetFloat(float value)
{
    if (type_ != krShaderParamFloat) return false;
    number_ = value;
    size_ = 4;
    // The hash is the float's bit pattern, for example 0x3F800000 for 1.0f, so no recompute is
    // needed.
    hash_ = std::bit_cast<uint32_t>(value);
    hashStale_ = false;
    ++changes_;
    return true;
}

bool krShaderParamEntry::SetData(const void* data, int32_t size)
{
    if (!Accepts(data, size)) return false;
    StoreBytes(data, size);
    return true;
}

bool krShaderParamEntry::SetTexture(krTexture* texture)
{
    return StoreTexture(texture, false);
}

bool krShaderParamEntry::SetOwnedTexture(krTexture* texture)
{
    return StoreTexture(texture, true);
}

bool krShaderParamEntry::StoreTexture(krTexture* texture, bool owns)
{
    if (type_ != krShaderParamTexture) return false;
    // The old owned handle is deleted before the new one is stored, whether or not the new one is
    // owned.
    if (ownsValue_) GiveBackTexture(pointer_);
    ownsValue_ = owns;
    pointer_ = texture;
    size_ = 4;
    hashStale_ = true;
    ++changes_;
    return true;
}

bool krShaderParamEntry::PushData(const void* data, int32_t size)
{
    if (!Accepts(data, size)) return false;
    // A borrowed entry saves the caller's pointer, which StoreBytes then replaces.
    saved_.push_back({pointer_, size_, capacity_});
    if (ownsValue_)
    {
        // The buffer now belongs to the saved value; the new value gets its own.
        pointer_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }
    StoreBytes(data, size);
    return true;
}

bool krShaderParamEntry::PopValue()
{
    if (saved_.empty()) return false;
    // The current owned buffer is freed, and the saved buffer's capacity comes back with it.
    if (ownsValue_) MemFree(pointer_);
    const SavedValue& value = saved_.back();
    pointer_ = value.pointer;
    size_ = value.size;
    capacity_ = value.capacity;
    saved_.pop_back();
    hashStale_ = true;
    ++changes_;
    return true;
}

std::unique_ptr<krShaderParamEntry> krShaderParamEntry::CopyFor(krShaderParams* owner) const
{
    auto copy = std::make_unique<krShaderParamEntry>(id_, type_, name_, owner, local_, ownsValue_);
    copy->size_ = size_;
    copy->hashStale_ = true;
    if (!ownsValue_)
    {
        copy->number_ = number_;
        copy->pointer_ = pointer_;
    }
    else if (type_ == krShaderParamTexture)
        copy->pointer_ = NewTextureHandle(pointer_);
    else
        copy->size_ = 0;
    return copy;
}

bool krShaderParamEntry::Accepts(const void* data, int32_t size) const
{
    if (!HoldsBytes() || size < 0) return false;
    // An owned buffer needs bytes to copy.
    return !ownsValue_ || data != nullptr || size == 0;
}

void krShaderParamEntry::StoreBytes(const void* data, int32_t size)
{
    if (ownsValue_)
    {
        // The same bytes again keep their hash.
        if (size == size_ && pointer_ != nullptr && size > 0 &&
            std::memcmp(pointer_, data, size_t(size)) == 0)
            return;
        // The buffer only grows. For example, capacity 16 and size 48 frees it and allocates 48,
        // and a later size 16 reuses those 48.
        if (capacity_ < size_t(size))
        {
            MemFree(pointer_);
            pointer_ = MemAlloc(size_t(size));
            capacity_ = size_t(size);
        }
        if (size > 0) std::memmove(pointer_, data, size_t(size));
    }
    else
        pointer_ = const_cast<void*>(data);
    // A borrowed null is no value, whatever size came with it.
    size_ = pointer_ != nullptr ? size : 0;
    hashStale_ = true;
    ++changes_;
}

void krShaderParamEntry::ReleaseValue()
{
    if (!ownsValue_) return;
    if (type_ == krShaderParamTexture)
        GiveBackTexture(pointer_);
    else
        MemFree(pointer_);
    pointer_ = nullptr;
}
