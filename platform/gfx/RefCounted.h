#pragma once
// Intrusive reference counting with AddRef/Release, as the video code counts its
// device objects, and Ref<T>, the owning handle that makes it safe in C++.
//
// A new object starts with one reference, owned by whoever created it. Objects
// that are parts of another object (texture levels, cube faces, volume slices)
// forward their count to that owner: a reference to a level keeps the whole
// texture alive, and the level dies with it.
#include <atomic>
#include <cstdint>
#include <utility>

namespace gfx
{

class RefCounted
{
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    uint32_t AddRef() const noexcept
    {
        if (owner_) return owner_->AddRef();
        return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    uint32_t Release() const noexcept
    {
        if (owner_) return owner_->Release();
        uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

    // The count that AddRef and Release act on (the owner's for parts).
    uint32_t RefCount() const noexcept
    {
        return owner_ ? owner_->RefCount() : refs_.load(std::memory_order_acquire);
    }

protected:
    RefCounted() = default;
    explicit RefCounted(const RefCounted* owner) : owner_(owner) {}
    virtual ~RefCounted() = default;
    // Owners destroy their parts themselves, whatever the parts' counts say.
    static void DestroyPart(const RefCounted* part) { delete part; }

private:
    const RefCounted* owner_ = nullptr;
    mutable std::atomic<uint32_t> refs_{1};
};

// Owning handle: holds one reference; copying adds one, destruction releases it.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Shares the object: adds a reference.
    explicit Ref(T* p) : p_(p)
    {
        if (p_) p_->AddRef();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}
    template <class U> Ref(Ref<U>&& o) noexcept : p_(o.Detach()) {}
    ~Ref()
    {
        if (p_) p_->Release();
    }

    Ref& operator=(Ref o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over a reference the caller already owns (a freshly created object).
    static Ref Adopt(T* p)
    {
        Ref r;
        r.p_ = p;
        return r;
    }

    // Gives up the reference without releasing it.
    T* Detach() noexcept { return std::exchange(p_, nullptr); }
    void Reset() { Ref().Swap(*this); }
    void Swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, const T* b) { return a.p_ == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace gfx
