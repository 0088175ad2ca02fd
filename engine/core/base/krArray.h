#pragma once
// The engine's growable array: a buffer with a count and a capacity and no
// spare room. Growth beyond the capacity reallocates to exactly the count
// asked for (or to a capacity set beforehand on an empty array); shrinking
// keeps the buffer and its elements until the count reaches 0. Every element
// up to the capacity is constructed; elements are copied by their own copy
// operation.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

template <class T> class krArray
{
public:
    krArray() = default;
    krArray(const krArray& other) { Resize(other.count_, other.data_, 1); }
    krArray(krArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0u)),
          capacity_(std::exchange(other.capacity_, 0u))
    {
    }
    krArray& operator=(const krArray& other)
    {
        if (this != &other)
        {
            krArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    krArray& operator=(krArray&& other) noexcept
    {
        krArray moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~krArray() { Tidy(); }

    // Sets the count to n. At 0 the buffer is freed. Within the capacity
    // nothing is copied or filled: elements beyond the old count show what they
    // held. Beyond it a new buffer takes the old elements, then the k-th new
    // element is values[k * stride] (stride 0 repeats one value) or an empty
    // one; elements past n, when a preset capacity is larger, are empty. When an
    // allocation or a copy fails the array is left empty and the failure passes on.
    void Resize(uint32_t n, const T* values = nullptr, int32_t stride = 0)
    {
        if (n == 0)
        {
            Tidy();
            return;
        }
        if (n <= UsableCapacity())
        {
            count_ = n;
            return;
        }
        Grow(n, data_ ? n : std::max(n, capacity_), values, stride);
    }

    // A capacity for the first growth of an array without a buffer. Ignored
    // while the array has one.
    void SetInitialCapacity(uint32_t capacity)
    {
        if (!data_) capacity_ = capacity;
    }

    // Destroys the elements and frees the buffer: null, 0, 0.
    void Tidy()
    {
        if (data_) std::destroy_n(data_, capacity_);
        ::operator delete(data_, std::align_val_t(alignof(T)));
        data_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

    void Swap(krArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
        std::swap(capacity_, other.capacity_);
    }

    T* GetData() { return data_; }
    const T* GetData() const { return data_; }
    uint32_t GetCount() const { return count_; }
    // The capacity field, which an array without a buffer may hold as well.
    uint32_t GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }

    T& operator[](uint32_t i) { return data_[i]; }
    const T& operator[](uint32_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }

private:
    uint32_t UsableCapacity() const { return data_ ? capacity_ : 0; }

    void Grow(uint32_t n, uint32_t capacity, const T* values, int32_t stride)
    {
        T* buffer =
            static_cast<T*>(::operator new(sizeof(T) * size_t(capacity), std::align_val_t(alignof(T))));
        uint32_t built = 0;
        try
        {
            const uint32_t kept = data_ ? std::min(count_, n) : 0;
            for (; built < kept; ++built)
                std::construct_at(buffer + built, std::as_const(data_[built]));
            // Fill values only for the elements asked for: a caller's list holds
            // no more than that.
            for (uint32_t k = 0; built < n; ++built, ++k)
            {
                if (values)
                    std::construct_at(buffer + built, values[ptrdiff_t(k) * stride]);
                else
                    ::new (static_cast<void*>(buffer + built)) T();
            }
            for (; built < capacity; ++built)
                ::new (static_cast<void*>(buffer + built)) T();
        }
        catch (...)
        {
            std::destroy_n(buffer, built);
            ::operator delete(buffer, std::align_val_t(alignof(T)));
            Tidy();
            throw;
        }
        Tidy();
        data_ = buffer;
        count_ = n;
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};
