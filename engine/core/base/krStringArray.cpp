/*
 * Implements krStringArray over a block of capacity live handles, the first count_ of them
 * elements. Copies clone every string, moves hand over the block and zero the source, Grow moves
 * handles into a larger block, and Resize clones them. push_back grows by half, erase shifts the
 * rest down, and the slots left over are released.
 */
#include "engine/core/base/krStringArray.h"

#include <algorithm>
#include <new>
#include <utility>

krStringArray::krStringArray(std::initializer_list<krString> strings)
{
    // Exact growth to the list size; elements are copied as handles, so they share blocks with the
    // list's strings rather than being cloned.
    Grow(uint32_t(strings.size()));
    for (const krString& text : strings)
        data_[count_++] = text;
}

// The clone made by CopyConstruct is moved into this array.
krStringArray::krStringArray(const krStringArray& other) : krStringArray(CopyConstruct(other)) {}

krStringArray::krStringArray(krStringArray&& other) noexcept
    : data_(std::move(other.data_)), count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

krStringArray& krStringArray::operator=(const krStringArray& other)
{
    // Builds the copy first, then move-assigns it, which frees the old block.
    if (this != &other) *this = CopyConstruct(other);
    return *this;
}

krStringArray& krStringArray::operator=(krStringArray&& other) noexcept
{
    data_ = std::move(other.data_);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

krStringArray krStringArray::CopyConstruct(const krStringArray& source)
{
    krStringArray copy;
    if (source.count_ == 0) return copy;
    copy.data_.reset(new krString[source.count_]);
    copy.capacity_ = source.count_;
    for (uint32_t i = 0; i < source.count_; ++i)
        copy.data_[i] = source.data_[i].Clone();
    copy.count_ = source.count_;
    return copy;
}

void krStringArray::Reset(bool /*release*/)
{
    // A string taken out of the array leaves a null handle behind, so releasing
    // what is left never drops a reference someone else holds.
    data_.reset();
    count_ = 0;
    capacity_ = 0;
}

void krStringArray::Resize(uint32_t count, const krString* fill, int32_t step)
{
    // Count 0 drops the block entirely, unlike other shrinks.
    if (count == 0)
    {
        data_.reset();
        count_ = 0;
        capacity_ = 0;
        return;
    }
    // Within the capacity only the count moves: shrink 5 to 2 and resize to 4, and positions 2 and
    // 3 hold the old strings again.
    if (count > capacity_)
    {
        std::unique_ptr<krString[]> block;
        try
        {
            block.reset(new krString[count]);
        }
        catch (const std::bad_alloc&)
        {
            Reset(true);
            throw;
        }
        for (uint32_t i = 0; i < count_; ++i)
            block[i] = data_[i].Clone();
        for (uint32_t i = count_; i < count; ++i)
        {
            if (fill == nullptr) continue;
            block[i] = fill->Clone();
            // fill moves on only after use, so it needs count - count_ strings spaced step apart.
            fill += step;
        }
        data_ = std::move(block);
        capacity_ = count;
    }
    count_ = count;
}

void krStringArray::Grow(uint32_t capacity)
{
    if (capacity <= capacity_) return;
    std::unique_ptr<krString[]> block(new krString[capacity]);
    for (uint32_t i = 0; i < count_; ++i)
        block[i] = std::move(data_[i]);
    data_ = std::move(block);
    capacity_ = capacity;
}

void krStringArray::push_back(const krString& text)
{
    // The copy shares the caller's block; the move overload then stores it.
    push_back(krString(text));
}

void krStringArray::push_back(krString&& text)
{
    // Capacity goes 0, 4, 6, 9, 13: at least 4, then half again.
    if (count_ == capacity_) Grow(std::max<uint32_t>(4, capacity_ + capacity_ / 2));
    data_[count_++] = std::move(text);
}

void krStringArray::pop_back()
{
    if (count_ == 0) return;
    // Releases the string now instead of leaving it in the spare slot.
    data_[--count_].Release();
}

krString* krStringArray::erase(krString* first, krString* last)
{
    // The tail moves down over the range, then the extra handles at the end are released: erasing
    // [1, 3) from 5 moves elements 3 and 4 to 1 and 2 and leaves count 3. The returned first
    // points at the element after those removed.
    krString* kept = std::move(last, end(), first);
    for (krString* at = kept; at != end(); ++at)
        at->Release();
    count_ -= uint32_t(end() - kept);
    return first;
}

bool operator==(const krStringArray& a, const krStringArray& b)
{
    // Code units must match exactly, so this is case-sensitive, unlike krString::Equals.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const krString& x, const krString& y) { return x.View() == y.View(); });
}
