// Foliage drawn on the OpenGL backend (llvmpipe without a GPU): two billboard
// layers from a level record over a flat ground, grass blades on its -x side
// and flowers on its +x side, their instances made by the workers for the
// camera, matching the golden image.
#include "engine/mesh/krMesh.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliage.h"
#include "game/level/krLevelData.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int32_t kFoliagePixelsSize[2] = {160, 120};
constexpr int32_t kFoliagePixelsCells = 8;

// A 32 x 16 atlas: a green blade on the left, a yellow flower with a red
// heart on a green stem on the right, transparent around them.
std::string FoliagePixelsAtlas()
{
    gfx::Image atlas = krt::DrawPattern(32, 16, 32, 0, 0);
    const auto put = [&](int32_t x, int32_t y, uint32_t texel)
    { std::memcpy(atlas.bytes.data() + size_t(y) * atlas.pitch + size_t(x) * 4, &texel, 4); };
    for (int32_t y = 0; y < 16; ++y)
    {
        // The blade narrows towards its tip at the top.
        const int32_t half = y / 3 + 1;
        for (int32_t x = 8 - half; x < 8 + half; ++x)
            put(x, y, 0xFF30A030u);
        put(23, y, 0xFF207020u);
        put(24, y, 0xFF207020u);
    }
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 20; x < 28; ++x)
        {
            const int32_t dx = 2 * x - 47;
            const int32_t dy = 2 * y - 7;
            if (dx * dx + dy * dy <= 64) put(x, y, dx * dx + dy * dy <= 12 ? 0xFFD02020u : 0xFFF0E040u);
        }
    krt::File file;
    file.frames.push_back(krt::MakeFrame(atlas, 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// One layer of two level bits whose one object shows a half of the atlas.
krLevelFoliageLayer FoliagePixelsLayer(int32_t shift, std::vector<int32_t> amounts, float left,
                                       const krVertex& scale, int32_t seed)
{
    krLevelFoliageLayer layer;
    layer.mask = 3u << shift;
    layer.shift = shift;
    layer.amounts = std::move(amounts);
    layer.seed = seed;
    layer.shader = krString(u"krFoliage.KRS");
    layer.texture = krString(u"Foliage.KRT");
    krLevelFoliageObject& object = layer.objects.emplace_back();
    object.scale[0] = scale.x;
    object.scale[1] = scale.y;
    object.textureOffset[0] = left;
    object.textureScale[0] = 16.0f;
    object.textureScale[1] = 16.0f;
    layer.indices = {0};
    return layer;
}

// A flat 40 x 40 box at height 0: grass thick in the three columns at -x,
// thin in the next; flowers in the three columns at +x.
krLevelFoliage FoliagePixelsRecord()
{
    krLevelFoliage record;
    record.width = kFoliagePixelsCells;
    record.height = kFoliagePixelsCells;
    record.heightMask = 0xFFFFu;
    record.heightLevels = 65535;
    record.bitsInUse = 20;
    record.offset = {-20.0f, 0.0f, -20.0f, 0.0f};
    record.size = {40.0f, 4.0f, 40.0f, 0.0f};
    record.layers.push_back(FoliagePixelsLayer(16, {0, 3, 8}, 0.0f, {1.5f, 2.5f, 0.0f, 0.0f}, 3));
    record.layers.push_back(FoliagePixelsLayer(18, {0, 4}, 16.0f, {2.0f, 3.0f, 0.0f, 0.0f}, 5));
    std::vector<uint32_t> cells(size_t(kFoliagePixelsCells * kFoliagePixelsCells), 0);
    for (int32_t row = 0; row < kFoliagePixelsCells; ++row)
        for (int32_t column = 0; column < kFoliagePixelsCells; ++column)
        {
            uint32_t& cell = cells[size_t(row * kFoliagePixelsCells + column)];
            if (column < 3) cell |= 2u << 16;
            if (column == 3) cell |= 1u << 16;
            if (column >= 5) cell |= 1u << 18;
        }
    record.map.resize(cells.size() * sizeof(uint32_t));
    std::memcpy(record.map.data(), cells.data(), record.map.size());
    return record;
}
} // namespace

TEST(krFoliagePixels, TwoBillboardLayersOverAFlatGroundMatchTheirGoldenImage)
{
    meshpixels::Canvas canvas(kFoliagePixelsSize[0], kFoliagePixelsSize[1]);
    for (const char* name : {"krFoliage.KRS", "krFoliage_V.vsh", "krFoliage_P.psh"})
        canvas.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                               ReadRepositoryShaderFile(name));
    RegisterTextureLoaders();
    canvas.meshes.Put(u"Foliage.KRT", FoliagePixelsAtlas());
    canvas.PutMesh(u"Ground.KRM",
                   meshpixels::ShadedPiecesMesh({{"Ground", {0, -0.5f, 0}, {20, 0.5f, 20}}}, {0x8A6A40u}));

    krCamera camera;
    meshpixels::AimCamera(camera, {0, 14, 30}, {0.22975f, 0, 0, 0.97325f},
                          float(kFoliagePixelsSize[0]) / float(kFoliagePixelsSize[1]));
    canvas.LookThrough(camera);
    // The billboards are placed through the product of the two.
    const krMatrix44 viewProj = camera.GetViewProjection();
    canvas.world.SetMatrix44(canvas.world.AddParam(krString(u"ViewProj"), krShaderParamMatrix, false, true),
                             &viewProj.m[0][0]);

    krMesh ground(krString(u"Ground.KRM"));
    ground.SetParent(&canvas.world);
    ground.DrawOne(krMatrix34::Identity, 0, 0);
    const size_t groundDraws = canvas.Draws();
    EXPECT_EQ(groundDraws, 1u);

    krFoliage foliage(NoRunningGame(), nullptr, &canvas.world, FoliagePixelsRecord());
    ASSERT_EQ(foliage.layers.size(), 2u);
    krRenderContext pass;
    pass.camera = &camera;
    pass.passBit = 1;
    pass.style = GetShaderStyleId(krString(u"SimpleRender"));
    const krFoliageMapView view = foliage.View();
    for (const std::unique_ptr<krFoliageLayer>& layer : foliage.layers)
    {
        auto& billboards = static_cast<krBillboardFoliage&>(*layer);
        ASSERT_NE(billboards.GetShader(), nullptr);
        // The first cycle saw the default camera; the next sees this one.
        ASSERT_TRUE(billboards.WaitForCycle());
        billboards.PrepareCameraSlot(&camera, view.offset, view.size, 1);
        billboards.RenderAtFrame(pass, view, 0);
        EXPECT_GT(billboards.GetDrawnCount(), 0);
    }
    EXPECT_EQ(canvas.Draws(), groundDraws + 2);
    const gfx::Surface& frame = canvas.Finish();
    // Looking down -z, +x is on the picture's left: the flowers there, the grass on the right.
    int32_t yellow[2] = {};
    int32_t green[2] = {};
    const std::vector<uint32_t> pixels = SurfacePixels(frame);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const int32_t r = int32_t((pixels[i] >> 16) & 0xFFu);
        const int32_t g = int32_t((pixels[i] >> 8) & 0xFFu);
        const int32_t b = int32_t(pixels[i] & 0xFFu);
        const size_t side = i % size_t(kFoliagePixelsSize[0]) < size_t(kFoliagePixelsSize[0] / 2) ? 0 : 1;
        yellow[side] += r > 200 && g > 180 && b < 120;
        green[side] += g > r + 40 && g > b + 40;
    }
    EXPECT_GT(yellow[0], 20);
    EXPECT_EQ(yellow[1], 0);
    EXPECT_GT(green[1], 2 * green[0]);
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/environment/golden/FoliageTwoLayers.png", 3), "");
}
