#pragma once
// A growable array of krString handles that owns them: the file lists, the
// loaders' extensions, a node's text lines. Growing through Resize is exact
// (the block is as large as the count that made it grow) and gives every kept
// element a string of its own; a shrink keeps the block, and the strings past
// the count come back as elements when the count is raised again within the
// capacity. Appending grows by half again, as lists of names are built one by
// one. Not shared, not locked: one owner at a time.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class krStringArray
{
public:
    krStringArray() = default;
    krStringArray(std::initializer_list<krString> strings);
    // A deep copy (CopyConstruct).
    krStringArray(const krStringArray& other);
    krStringArray(krStringArray&& other) noexcept;
    krStringArray& operator=(const krStringArray& other);
    krStringArray& operator=(krStringArray&& other) noexcept;
    ~krStringArray() = default;

    // A new array of the source's elements, each a copy of its own; its block is
    // exactly as large as the source's count (no block for count 0).
    static krStringArray CopyConstruct(const krStringArray& source);
    // Empties the array: no block, count and capacity 0. The array owns its
    // handles and taking one out leaves null behind, so the strings still held
    // go with the block whether or not release is asked for.
    void Reset(bool release);
    // Sets the count. Beyond the capacity a block of exactly count handles is
    // made, the old elements copied into it, and each new position gets a copy
    // of *fill, fill moving on by step handles after each (0 repeats one string,
    // 1 walks an array); without fill new positions are null. A failing
    // allocation empties the array and throws std::bad_alloc.
    void Resize(uint32_t count, const krString* fill = nullptr, int32_t step = 0);

    uint32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }
    // Null without a block.
    krString* Data() { return data_.get(); }
    const krString* Data() const { return data_.get(); }

    // What the code that fills and walks lists of names uses.
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    krString* begin() { return data_.get(); }
    krString* end() { return data_.get() + count_; }
    const krString* begin() const { return data_.get(); }
    const krString* end() const { return data_.get() + count_; }
    krString& operator[](size_t index) { return data_[index]; }
    const krString& operator[](size_t index) const { return data_[index]; }
    krString& front() { return data_[0]; }
    krString& back() { return data_[count_ - 1]; }
    const krString& front() const { return data_[0]; }
    const krString& back() const { return data_[count_ - 1]; }
    void push_back(const krString& text);
    void push_back(krString&& text);
    template <class... Args> krString& emplace_back(Args&&... args)
    {
        push_back(krString(std::forward<Args>(args)...));
        return back();
    }
    void pop_back();
    // A shrink keeps the block, as Resize does.
    void resize(size_t count) { Resize(uint32_t(count)); }
    // Releases the strings and the block.
    void clear() { Reset(true); }
    // Removes the elements in [first, last), keeping the order of the rest.
    krString* erase(krString* first, krString* last);
    krString* erase(krString* at) { return erase(at, at + 1); }

    friend bool operator==(const krStringArray& a, const krStringArray& b);

private:
    // A block of capacity handles holding the elements, then null handles.
    void Grow(uint32_t capacity);

    // Every handle of the block up to the capacity is a live krString, so the
    // strings a shrink left behind go with the block.
    std::unique_ptr<krString[]> data_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};
