/*
 * Tests fix how krArray's Resize manages its buffer. Shrinking keeps the buffer, the capacity and
 * the old elements beyond the count. Growth past the capacity allocates exactly the new count and
 * fills new elements from a strided source, or value-initializes them. Resizing to zero releases
 * the buffer. Elements are copied through their own copy constructors, and a copy that throws
 * leaves the array with no buffer.
 */
#include "engine/core/base/krArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Copies into a vector so that a failed comparison prints every element.
std::vector<uint8_t> Contents(const krArray<uint8_t>& array)
{
    return {array.begin(), array.end()};
}

TEST(krArray, ResizeToZeroFreesEvenWithSpareCapacity)
{
    krArray<uint8_t> array;
    const uint8_t values[] = {1, 2, 3, 4, 5};
    array.Resize(5, values, 1);
    // Shrinking to 2 leaves capacity 5; the assert makes sure the zero resize below meets spare
    // capacity.
    array.Resize(2);
    ASSERT_EQ(array.GetCapacity(), 5u);
    array.Resize(0);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);

    // With no source the three new elements are value-initialized, and the capacity is exactly 3
    // rather than the old 5.
    array.Resize(3);
    EXPECT_EQ(Contents(array), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(array.GetCapacity(), 3u);
}

TEST(krArray, ShrinkKeepsTheBufferAndRegrowingShowsOldElements)
{
    krArray<uint8_t> array;
    const uint8_t values[] = {1, 2, 3, 4};
    array.Resize(4, values, 1);
    const uint8_t* buffer = array.GetData();
    array.Resize(2);
    EXPECT_EQ(array.GetData(), buffer);
    EXPECT_EQ(Contents(array), (std::vector<uint8_t>{1, 2}));

    // Within the capacity the fill values are not used.
    const uint8_t fill = 9;
    array.Resize(3, &fill, 0);
    EXPECT_EQ(array.GetData(), buffer);
    // The third element is the 3 left by the first Resize, not 9.
    EXPECT_EQ(Contents(array), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(krArray, GrowthFillsNewElementsAndAllocatesExactly)
{
    const uint8_t seven = 7;
    krArray<uint8_t> repeated;
    // Stride 0 reads values[0] for every new element.
    repeated.Resize(4, &seven, 0);
    EXPECT_EQ(Contents(repeated), (std::vector<uint8_t>{7, 7, 7, 7}));
    EXPECT_EQ(repeated.GetCapacity(), 4u);

    // Old elements first, then the k-th new element from values[k * stride].
    const uint8_t values[] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Five new elements with stride 2 read values[0], [2], [4], [6] and [8], the last index of the
    // nine.
    repeated.Resize(9, values, 2);
    EXPECT_EQ(Contents(repeated), (std::vector<uint8_t>{7, 7, 7, 7, 10, 12, 14, 16, 18}));
    // Capacity equals the count, with no headroom.
    EXPECT_EQ(repeated.GetCapacity(), 9u);

    krArray<uint8_t> strided;
    strided.Resize(5, values, 2);
    EXPECT_EQ(Contents(strided), (std::vector<uint8_t>{10, 12, 14, 16, 18}));
}

TEST(krArray, PresetCapacityIsTakenAndZeroFilledBeyondTheCount)
{
    krArray<uint8_t> array;
    array.SetInitialCapacity(8);
    EXPECT_EQ(array.GetCapacity(), 8u);
    // A heap block of exactly three values: under the address sanitizer any
    // read of a fourth fails the test.
    const auto values = std::make_unique<uint8_t[]>(3);
    values[0] = 4;
    values[1] = 5;
    values[2] = 6;
    // The count fits in the preset 8, so no allocation happens; the three values are copied and no
    // fourth is read.
    array.Resize(3, values.get(), 1);
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array.GetCapacity(), 8u);
    // Elements 3 to 7 read as zero.
    array.Resize(8);
    EXPECT_EQ(Contents(array), (std::vector<uint8_t>{4, 5, 6, 0, 0, 0, 0, 0}));

    // A preset capacity below the count asked for, or on an array that has a
    // buffer, changes nothing.
    krArray<uint8_t> small;
    small.SetInitialCapacity(2);
    // The preset 2 is under 3, so Resize allocates exactly 3.
    small.Resize(3);
    EXPECT_EQ(small.GetCapacity(), 3u);
    small.SetInitialCapacity(10);
    EXPECT_EQ(small.GetCapacity(), 3u);
}

// Elements that own memory: a shallow copy would free twice under the sanitizer.
TEST(krArray, ElementsAreCopiedByTheirOwnCopy)
{
    krArray<std::string> names;
    const std::string values[] = {"a rather long first name that lives on the heap", "second"};
    names.Resize(2, values, 1);
    names.Resize(5);
    EXPECT_EQ(names[4], "");
    names[3] = std::string(100, 'x');

    krArray<std::string> copy(names);
    EXPECT_EQ(copy.GetCount(), 5u);
    EXPECT_EQ(copy[0], values[0]);
    EXPECT_EQ(copy[3], names[3]);
    names[0] = "changed";
    EXPECT_EQ(copy[0], values[0]);

    krArray<krArray<std::string>> nested;
    nested.Resize(3, &copy, 0);
    // Shrinking to 1 and back to 3 stays within capacity 3, so nested[2] is still the copy.
    // Growing to 4 then reallocates, and the fourth element is an empty array.
    nested.Resize(1);
    nested.Resize(3);
    nested.Resize(4);
    EXPECT_EQ(nested[2][3], names[3]);
    EXPECT_EQ(nested[3].GetCount(), 0u);

    krArray<krArray<std::string>> assigned;
    assigned = nested;
    krArray<krArray<std::string>> moved(std::move(nested));
    // The moved-from array reports no elements.
    EXPECT_EQ(nested.GetCount(), 0u);
    EXPECT_EQ(moved[1][0], values[0]);
    EXPECT_EQ(assigned[1][0], values[0]);
}

// A copy that fails part way leaves the array empty and nothing leaked.
TEST(krArray, FailedCopyEmptiesTheArray)
{
    struct Fragile
    {
        Fragile() = default;
        // The copy allocates before it throws, so an element left uncleaned after the throw would
        // show as a leak under the sanitizer.
        Fragile(const Fragile& other) : owned(std::make_unique<int>(other.owned ? *other.owned : 0))
        {
            if (other.owned && *other.owned < 0) throw std::runtime_error("refused");
        }
        std::unique_ptr<int> owned;
    };
    Fragile values[3];
    values[0].owned = std::make_unique<int>(1);
    values[1].owned = std::make_unique<int>(-1);
    krArray<Fragile> array;
    array.Resize(1, values, 0);
    // The two new elements copy values[0] and values[1]; the second copy throws, and the element
    // held before is gone too.
    EXPECT_THROW(array.Resize(3, values, 1), std::runtime_error);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);
}

} // namespace
