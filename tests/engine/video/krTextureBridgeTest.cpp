/*
 * Checks krTextureBridge with no device. CreateFilled builds a named texture from a description
 * and bytes, CloneHandle adds a reference, and Release drops one, and the handle stops resolving
 * when the last reference goes. The bridge calls accept null textures and refuse descriptions they
 * cannot hold.
 */
#include "engine/video/krTextureBridge.h"
#include "engine/video/krTexture.h"

#include <gtest/gtest.h>

namespace
{

krTextureDesc BridgeDesc(int32_t format, int32_t width, int32_t height)
{
    krTextureDesc desc{};
    desc.Format = format;
    desc.Width = desc.AllocWidth = width;
    desc.Height = desc.AllocHeight = height;
    desc.Levels = 1;
    return desc;
}

TEST(krTextureBridge, TexturesMadeWithoutADeviceKeepTheirBytesAndReferences)
{
    const uint32_t pixels[4] = {1, 2, 3, 4};
    // A 2x2 image in rows 8 bytes apart; the last argument is the source pitch.
    krTexture* texture = krTextureBridge::CreateFilled(nullptr, BridgeDesc(0, 2, 2), krString(u"Page"),
                                                       reinterpret_cast<const uint8_t*>(pixels), 8);
    ASSERT_NE(texture, nullptr);
    krString name;
    texture->GetName(name);
    EXPECT_TRUE(name.EqualsW(u"Page"));
    EXPECT_EQ(krTextureBridge::GetImageWidth(texture), 2.0f);
    EXPECT_TRUE(krTextureBridge::Refill(texture, reinterpret_cast<const uint8_t*>(pixels), 8));
    EXPECT_FALSE(krTextureBridge::ShowOnBackBuffer(nullptr, texture)) << "no device to show it on";

    // CloneHandle returns the same pointer with one more reference.
    krTexture* clone = krTextureBridge::CloneHandle(texture);
    EXPECT_EQ(clone, texture);
    const krHandle handle = krTexture::HandleOf(texture);
    // After one release the handle still resolves; after the second it gives null.
    texture->Release(1);
    EXPECT_EQ(krTexture::FromHandle(handle), texture) << "the clone keeps it alive";
    clone->Release(1);
    EXPECT_EQ(krTexture::FromHandle(handle), nullptr);
    EXPECT_EQ(krTextureBridge::CloneHandle(nullptr), nullptr);
    EXPECT_EQ(krTextureBridge::GetImageWidth(nullptr), 0.0f);
}

TEST(krTextureBridge, RefusesWhatItCannotHold)
{
    const struct
    {
        krTextureDesc desc;
        const char* why;
    } cases[] = {
        {BridgeDesc(1, 4, 4), "another format"},
        {BridgeDesc(0, 0, 4), "no width"},
        {BridgeDesc(5, 8192, 4), "wider than any device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(krTextureBridge::CreateFilled(nullptr, c.desc, krString(), nullptr, 0), nullptr) << c.why;

    // Format 5 can be created, but Refill refuses it.
    krTexture* blocks = krTextureBridge::CreateFilled(nullptr, BridgeDesc(5, 8, 8), krString(), nullptr, 0);
    ASSERT_NE(blocks, nullptr);
    EXPECT_FALSE(krTextureBridge::Refill(blocks, nullptr, 0)) << "only A8R8G8B8 textures are refilled";
    blocks->Release(1);
}

} // namespace
