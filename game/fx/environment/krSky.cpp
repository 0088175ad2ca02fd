#include "game/fx/environment/krSky.h"

#include "engine/core/io/krFile.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr char kSkyFlareTag[3] = {'K', 'R', '2'};
constexpr size_t kSkyFlareDirectionOffset = 7;
} // namespace

krSky::krSky(krRunningGame& game, krGameLayer* layer, float rotation, const krString& folder)
    : slots_(game.GetLookups()), layer_(layer), rotation_(rotation), folder_(folder)
{
    if (slots_)
    {
        if (slots_->sky) slots_->sky->mesh_.reset();
        slots_->sky = this;
    }
    LoadMesh(game);
    ReadFlare();
    carLights_ = FileExists(krString::Format(u"%ls\\CarLights.TKS", folder_)) ? 1 : 0;
    ready_ = 1;
}

krSky::~krSky()
{
    if (slots_ && slots_->sky == this) slots_->sky = nullptr;
}

krSky* krSky::GetCurrent(const krRunningGame& game)
{
    const krGameLookups* slots = game.GetLookups();
    return slots ? slots->sky : nullptr;
}

void krSky::LoadMesh(krRunningGame& game)
{
    // The mesh resolves its textures while it loads, so the set's folder is
    // searched first for exactly that long; the entry taken away is the one
    // added here, not an older one a script put there.
    TextureFactory.AddFolder(folder_);
    mesh_ = std::make_unique<krMesh>(krString(u"Models\\Sky.KRM"));
    TextureFactory.RemoveNewestFolder(folder_);
    // The sky follows the camera; it must not smear in the motion blur.
    mesh_->usePreviousMatrices = false;
    if (krShaderParams* world = game.GetWorldParams()) mesh_->SetParent(world);
}

bool krSky::ReadFlareFile(std::span<const uint8_t> bytes, krVertex& direction)
{
    // Shorter files would leave part of the direction unread.
    if (bytes.size() < size_t(kFlareFileSize) || std::memcmp(bytes.data(), kSkyFlareTag, 3) != 0)
        return false;
    float xyz[3];
    std::memcpy(xyz, bytes.data() + kSkyFlareDirectionOffset, sizeof(xyz));
    direction = {xyz[0], xyz[1], xyz[2], 0.0f};
    return true;
}

void krSky::ReadFlare()
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(krString::Format(u"%ls\\Flare.TKS", folder_));
    std::vector<uint8_t> bytes(static_cast<size_t>(kFlareFileSize));
    const int32_t read = stream ? stream->Read(bytes.data(), kFlareFileSize) : 0;
    bytes.resize(size_t(read > 0 ? read : 0));
    ReadFlareFile(bytes, flareDirection);
    // Every sky has a flare: the sky trigger reserves its entity id regardless.
    flareFlag_ = 1;
}

void krSky::Destroy()
{
    Release(false);
}

void krSky::OnGameReset()
{
    Destroy();
}

krMatrix34 krSky::WorldMatrix(float rotation, const krVertex& position)
{
    const krQuaternion turn{0.0f, std::sin(rotation * 0.5f), 0.0f, std::cos(rotation * 0.5f)};
    const krMatrix33 r = turn.ToMatrix();
    krMatrix34 world;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            world.m[row][column] = r.m[row][column] * kScale;
    world.m[0][3] = position.x;
    world.m[1][3] = position.y;
    world.m[2][3] = position.z;
    return world;
}

void krSky::Render(const krRenderContext& render)
{
    if (!ready_ || !mesh_ || !render.camera) return;
    if ((mesh_->GetStyleMask(render.style) & render.passBit) == 0) return;
    mesh_->DrawOne(WorldMatrix(rotation_, render.camera->position), render.pass, render.style);
}
