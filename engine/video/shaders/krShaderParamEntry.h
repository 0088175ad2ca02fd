#pragma once
// One parameter of a shader parameter block (krShaderParams.h): its id, type,
// current value, the values pushed over it and a lazily computed hash of its
// content, which lets the binding code skip uploads of unchanged values.
//
// Floats (type 0) are held inline; every other type by pointer. An entry either
// borrows its value (the caller keeps it alive and may change it in place, then
// sets it again to announce the change) or owns it: a buffer that only grows, or
// for textures (type 4) a texture handle that the entry gives back.
#include "engine/core/base/krString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class krShaderParams;
class krTexture;

// Type codes. Only "inline float", "texture" and "anything else by pointer"
// change behaviour; the rest inform the users of a block.
enum krShaderParamType : int32_t
{
    krShaderParamFloat = 0,
    krShaderParamVector = 2,
    krShaderParamMatrix = 3,
    krShaderParamTexture = 4,
    krShaderParamArray = 5,
};

class krShaderParamEntry
{
public:
    krShaderParamEntry(uint32_t id, int32_t type, const krString& name, krShaderParams* owner, bool local,
                       bool ownsValue);
    // Gives back what the entry owns, also the buffers pushed over it.
    ~krShaderParamEntry();
    krShaderParamEntry(const krShaderParamEntry&) = delete;
    krShaderParamEntry& operator=(const krShaderParamEntry&) = delete;

    uint32_t GetId() const { return id_; }
    int32_t GetType() const { return type_; }
    const krString& GetName() const { return name_; }
    krShaderParams* GetOwner() const { return owner_; }
    bool IsLocal() const { return local_; }
    bool OwnsValue() const { return ownsValue_; }

    // False until the parameter is given a value (and again after a pop back
    // to none).
    bool HasValue() const { return type_ == krShaderParamFloat ? size_ != 0 : pointer_ != nullptr; }
    // Byte count of the current value: 4 for floats and textures.
    int32_t GetSize() const { return size_; }
    // The value's bytes: the inline float for type 0, else what the value
    // pointer points to (null without a value).
    const void* GetData() const { return type_ == krShaderParamFloat ? &number_ : pointer_; }
    float GetFloat() const { return number_; }
    // Type 4 only; null otherwise.
    krTexture* GetTexture() const
    {
        return type_ == krShaderParamTexture ? static_cast<krTexture*>(pointer_) : nullptr;
    }
    // Computed when the value changed since the last call.
    uint32_t GetHash() { return hashStale_ ? ComputeHash() : hash_; }
    bool IsHashStale() const { return hashStale_; }
    // Moves on whenever the value may have changed: a holder that set it and
    // sees the same count knows the entry still has its value.
    uint64_t GetChangeCount() const { return changes_; }
    // Values pushed and not yet popped.
    size_t GetSavedCount() const { return saved_.size(); }

    // Each is false, changing nothing, on an entry of another kind: floats only
    // on type 0, textures only on type 4, bytes on the types held by pointer.
    bool SetFloat(float value);
    bool SetData(const void* data, int32_t size);
    // The handle is lent: an entry that owned one gives it back and owns none
    // afterwards.
    bool SetTexture(krTexture* texture);
    // Takes over the handle; a handle owned before is given back.
    bool SetOwnedTexture(krTexture* texture);
    // Saves the current value and sets the new one.
    bool PushData(const void* data, int32_t size);
    // Restores the value saved by the last push; false when none is saved.
    bool PopValue();

    // A copy for another block: no saved values, the hash to be computed. A
    // borrowed value is shared; an owned texture becomes a new handle on the
    // same image; other owned data is not copied (the copy starts without a
    // value).
    std::unique_ptr<krShaderParamEntry> CopyFor(krShaderParams* owner) const;

private:
    struct SavedValue
    {
        void* pointer;
        int32_t size;
        size_t capacity;
    };

    bool HoldsBytes() const { return type_ != krShaderParamFloat && type_ != krShaderParamTexture; }
    bool Accepts(const void* data, int32_t size) const;
    bool StoreTexture(krTexture* texture, bool owns);
    void StoreBytes(const void* data, int32_t size);
    void ReleaseValue();
    uint32_t ComputeHash();

    uint32_t id_;
    int32_t type_;
    float number_ = 0.0f;     // type 0
    void* pointer_ = nullptr; // other types; type 4: a krTexture
    int32_t size_ = 0;
    size_t capacity_ = 0; // of an owned buffer
    krShaderParams* owner_;
    uint32_t hash_ = 0;
    uint64_t changes_ = 0;
    bool hashStale_ = false;
    bool local_;
    bool ownsValue_;
    krString name_;
    std::vector<SavedValue> saved_;
};
