/*
 * Checks CreateFilledTexture and RefillTexture on the video of the DeviceTest fixture. Source rows
 * are copied at the source pitch into the device's own pitch, block formats copy rows of blocks,
 * and a refill can convert from another format. LevelZeroRows locks level 0 and copies a given
 * number of bytes from each locked row, so padding in the device's pitch stays out of the
 * comparison. A clone is a second owner that keeps the texture alive after the first owner is
 * destroyed.
 */
#include "engine/video/krTextureFill.h"
#include "engine/video/krTexture.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

krTextureDesc FillDesc(int32_t format, int32_t width, int32_t height)
{
    krTextureDesc desc{};
    desc.Format = format;
    desc.Width = desc.AllocWidth = width;
    desc.Height = desc.AllocHeight = height;
    desc.Levels = 1;
    return desc;
}

// Rows of level 0 as locked, `rowBytes` each.
std::vector<uint8_t> LevelZeroRows(krTexture& texture, size_t rowBytes, int32_t rows)
{
    std::vector<uint8_t> bytes;
    const krLockedRect locked = texture.Lock(nullptr, 0);
    // A failed lock gives an empty vector, which fails any comparison with expected bytes.
    if (locked.Bits == nullptr) return bytes;
    for (int32_t row = 0; row < rows; ++row)
    {
        const auto* first = static_cast<const uint8_t*>(locked.Bits) + size_t(row) * size_t(locked.Pitch);
        bytes.insert(bytes.end(), first, first + rowBytes);
    }
    // Reached only after a successful lock, so every lock is matched by one unlock.
    texture.Unlock(0);
    return bytes;
}

using TextureFillTest = DeviceTest;

TEST_F(TextureFillTest, FilledTexturesAreTheDevicesOwnAndTakeRowsAtTheirPitch)
{
    // Source rows 12 bytes apart, 8 of them texels.
    const uint8_t rows[24] = {1, 2,  3,  4,  5,  6,  7,  8,  0xEE, 0xEE, 0xEE, 0xEE,
                              9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
    std::unique_ptr<krTexture> texture(
        CreateFilledTexture(&video, FillDesc(0, 2, 2), krString(u"Page"), rows, 12));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->GetName().EqualsW(u"Page"));
    EXPECT_EQ(texture->GetImageWidth(), 2.0f);
    EXPECT_EQ(texture->GetFormat(), 0);
    const std::vector<uint8_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(LevelZeroRows(*texture, 8, 2), expected);

    const uint8_t again[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Format 0 matches the texture's own format, so the bytes go in unchanged, 8 bytes per row.
    ASSERT_TRUE(RefillTexture(*texture, 0, again, 8));
    EXPECT_EQ(LevelZeroRows(*texture, 8, 2), std::vector<uint8_t>(again, again + 16));
    // Null source bytes are refused.
    EXPECT_FALSE(RefillTexture(*texture, 0, nullptr, 8));

    // A clone is another owner of the same texture.
    std::unique_ptr<krTexture> clone(texture->Clone());
    ASSERT_NE(clone.get(), texture.get());
    // The original owner is destroyed, and the clone still reads the refilled bytes.
    texture.reset();
    EXPECT_TRUE(clone->GetName().EqualsW(u"Page"));
    EXPECT_EQ(LevelZeroRows(*clone, 8, 2), std::vector<uint8_t>(again, again + 16));
}

TEST_F(TextureFillTest, BlockTexturesTakeRowsOfBlocks)
{
    // 8 x 8 DXT3: two rows of two 16-byte blocks.
    std::vector<uint8_t> blocks(64);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = uint8_t(i * 7 + 1);
    std::unique_ptr<krTexture> texture(
        CreateFilledTexture(&video, FillDesc(5, 8, 8), krString(), blocks.data(), 32));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormat(), 5);
    EXPECT_EQ(LevelZeroRows(*texture, 32, 2), blocks);
}

TEST_F(TextureFillTest, RowsInAnotherFormatAreConvertedByTheDevice)
{
    std::unique_ptr<krTexture> texture(
        CreateFilledTexture(&video, FillDesc(0, 2, 1), krString(), nullptr, 0));
    ASSERT_TRUE(texture);
    // X8R8G8B8 words with junk in the unused byte.
    const uint32_t words[2] = {0x12345678u, 0x00ABCDEFu};
    // From source format 1 the device replaces the top byte with 0xFF and keeps the other 24 bits,
    // so 0x12345678 is stored as 0xFF345678.
    ASSERT_TRUE(RefillTexture(*texture, 1, reinterpret_cast<const uint8_t*>(words), 8));
    const std::vector<uint8_t> bytes = LevelZeroRows(*texture, 8, 1);
    ASSERT_EQ(bytes.size(), 8u);
    uint32_t stored[2];
    // memcpy avoids reading the byte vector through a uint32_t pointer.
    std::memcpy(stored, bytes.data(), 8);
    EXPECT_EQ(stored[0], 0xFF345678u);
    EXPECT_EQ(stored[1], 0xFFABCDEFu);
}

TEST_F(TextureFillTest, RefusesWhatItCannotHold)
{
    krTextureDesc cube = FillDesc(0, 4, 4);
    cube.Kind = 1;
    const struct
    {
        krVideo* device;
        krTextureDesc desc;
        const char* why;
    } cases[] = {
        {&video, FillDesc(16, 4, 4), "a format without texels"},
        {&video, cube, "not a 2D texture"},
        {&video, FillDesc(0, 0, 4), "no width"},
        {&video, FillDesc(5, video.MaxTextureSize * 2, 4), "wider than the device's largest"},
        {nullptr, FillDesc(0, 4, 4), "no device"},
    };
    // Every case gives null, the one with no device included.
    for (const auto& c : cases)
        EXPECT_EQ(CreateFilledTexture(c.device, c.desc, krString(), nullptr, 0), nullptr) << c.why;
}

} // namespace
