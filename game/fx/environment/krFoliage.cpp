/*
 * Holds the foliage map and its layers, and answers game reset and render messages. The record
 * constructor copies the dimensions and raw map bytes, has each billboard layer read its own
 * record, then builds every layer against a view of the map. Rendering hands the same view to each
 * layer, only for local player cameras. In one pass and style, with "FoliageBox" set, it also
 * outlines the foliage box in red. WriteImage dumps the map as a mask image.
 */
#include "game/fx/environment/krFoliage.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/core/math/krBox.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/level/krLevelData.h"

#include <cstring>

namespace
{
constexpr int32_t kFoliageBoxPass = 28;
// The bits above the 16 height bits, where layers keep their levels; any set bit marks a cell as
// grown in the debug image.
constexpr uint32_t kFoliageLayerBits = 0xFFFF0000u;

// Views of other cameras (reflections, compilers) may carry any kind of camera.
bool IsLocalPlayerCamera(const krGamePlayers& game, const krCamera* camera)
{
    // A null camera fails the loop condition at once and gives false.
    for (int32_t slot = 0; camera && slot < game.GetPlayerSlotCount(); ++slot)
        if (game.GetPlayerCamera(slot) == camera) return true;
    return false;
}
} // namespace

krFoliage::krFoliage(krRunningGame& game, krGameLayer* layer, krShaderParams* worldParams)
    : gameLayer(layer), game_(game)
{
    params.SetParent(worldParams);
}

krFoliage::krFoliage(krRunningGame& game, krGameLayer* layer, krShaderParams* worldParams,
                     const krLevelFoliage& record)
    : krFoliage(game, layer, worldParams)
{
    width = record.width;
    height = record.height;
    heightMask = record.heightMask;
    heightLevels = record.heightLevels;
    bitsInUse = record.bitsInUse;
    offset = record.offset;
    size = record.size;
    for (const krLevelFoliageLayer& source : record.layers)
    {
        auto billboards = std::make_unique<krBillboardFoliage>(game_);
        billboards->ReadFromLevel(*this, source);
        layers.push_back(std::move(billboards));
    }
    // Whole words only: a 10-byte record map gives 2 words and drops the last 2 bytes; the copy is
    // skipped when empty because data() may then be null.
    map.resize(record.map.size() / sizeof(uint32_t));
    if (!map.empty()) std::memcpy(map.data(), record.map.data(), map.size() * sizeof(uint32_t));
    // Runs after the map copy because each layer builds against the view of that map.
    BuildLayers();
}

krFoliage::~krFoliage()
{
    // The workers read the map: they stop before it goes.
    layers.clear();
}

krFoliageMapView krFoliage::View() const
{
    // An empty map is handed out as a null pointer rather than whatever data() holds.
    return {map.empty() ? nullptr : map.data(), width, height, heightMask, heightLevels, offset, size};
}

void krFoliage::BuildLayers()
{
    const krFoliageMapView view = View();
    for (const std::unique_ptr<krFoliageLayer>& layer : layers)
        layer->Build(*this, view);
}

void krFoliage::OnGameReset()
{
    // With DebugFoliage set, a game reset calls Release(true) on this foliage.
    if (game_.GetSettings().Get(u"DebugFoliage").GetInt(0) != 0) Release(true);
}

void krFoliage::OnRender(const krRenderContext& message)
{
    // Other cameras get neither the layers nor the box.
    if (!IsLocalPlayerCamera(game_, message.camera)) return;
    const krFoliageMapView view = View();
    for (const std::unique_ptr<krFoliageLayer>& layer : layers)
        layer->Render(message, view);
    if (message.pass == kFoliageBoxPass && message.style == 0 &&
        game_.GetSettings().Get(u"FoliageBox").GetInt(0) != 0)
        DrawBox();
}

void krFoliage::DrawBox() const
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    // The box is centred at offset plus half the size, so it spans offset to offset + size; offset
    // (0,0,0) and size (10,4,10) give centre (5,2,5).
    const krVertex half = size * 0.5f;
    const krBox box{offset + half, half};
    krVertex corners[8];
    int32_t edges[24];
    box.GetCornersAndEdges(corners, edges);
    uint32_t indices[24];
    // Twelve edges as 24 corner index pairs, turned unsigned for the draw call's line list.
    for (int i = 0; i < 24; ++i)
        indices[i] = uint32_t(edges[i]);
    video->DrawIndexedColored(indices, {0, 24}, corners, {0, 8}, krColor{1.0f, 0.0f, 0.0f, 1.0f}, krLineList);
}

void krFoliage::WriteImage(const krString& fileName) const
{
    std::unique_ptr<krWriteStream> out = OpenFileWrite(fileName);
    if (!out || !out->IsOpen()) return;
    // Bytes 12 to 15 take width and height as little-endian 16-bit values, and byte 16 takes 32
    // bits per pixel; a width of 300 writes 44 then 1.
    uint8_t header[18] = {0, 0, 2};
    header[12] = uint8_t(width & 0xFF);
    header[13] = uint8_t((width >> 8) & 0xFF);
    header[14] = uint8_t(height & 0xFF);
    header[15] = uint8_t((height >> 8) & 0xFF);
    header[16] = 32;
    out->Write(header, int32_t(sizeof(header)));
    std::vector<uint32_t> pixels(map.size());
    for (size_t i = 0; i < map.size(); ++i)
        pixels[i] = (map[i] & kFoliageLayerBits) != 0 ? 0xFFFFFFFFu : 0u;
    out->Write(pixels.data(), int32_t(pixels.size() * sizeof(uint32_t)));
}
