/*
 * Draws the sun's lens flare for each player camera in two render calls. The test call checks the
 * sun against the frustum and draws an occlusion mesh there under that slot's query. The draw call
 * places up to five additive sprites from the sun's screen point. Query answers come back through
 * SlotQuery into occluded. OnUpdate fades each slot toward 1 while the sun is in view and not
 * occluded, and toward 0 otherwise. Textures and the test mesh are loaded only when a video device
 * exists.
 */
#include "game/fx/post/krLensFlare.h"

#include "engine/mesh/krMesh.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/post/krLensFlarePlacement.h"

#include <algorithm>
#include <cmath>

namespace
{
// Centred both ways on the position; no anchoring to the viewport.
constexpr int32_t kFlareAlign = krSpriteAlignHCentre | krSpriteAlignVCentre;
constexpr int32_t kFlareAnchor = 9;

int32_t LensFlareWorldPreAlphaStyle()
{
    // Looked up once and cached; the constructor calls it, so the lookup happens at construction
    // rather than during the first render.
    static const int32_t style = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
    return style;
}
} // namespace

class krLensFlare::SlotQuery : public krOcclusionQuery
{
public:
    SlotQuery(krLensFlare& flare, int32_t slot) : flare_(flare), slot_(slot) {}
    // Passes the answer on with the slot this query was made for; the second argument is ignored.
    void OnOcclusion(bool nothingVisible, int32_t) override { flare_.OnQueryResult(nothingVisible, slot_); }

private:
    krLensFlare& flare_;
    int32_t slot_;
};

krLensFlare::krLensFlare(krRunningGame* game) : game_(game)
{
    krVideo* video = Game().GetVideo();
    if (video)
        for (size_t k = 0; k < textures_.size(); ++k)
            textures_[k].Reset(video->LoadTexture(krString::Format(u"vlare%d.KRT", int32_t(k))));
    LensFlareWorldPreAlphaStyle();
    occlusionStyle = GetShaderStyleId(krString(u"Occlusion_Test"));
    flareScale = ReadFlareScale(Game().GetSettings());
    // Without a video device no test mesh is made; Test then skips the mesh draws.
    if (!video) return;
    testMesh_ = std::make_unique<krMesh>(krString(u"Models\\LensflareTest.krm"));
    // The world parameters become the mesh's parent only when a game exists.
    if (krShaderParams* world = game_ ? game_->GetWorldParams() : nullptr) testMesh_->SetParent(world);
}

krSky* krLensFlare::CurrentSky() const
{
    return krSky::GetCurrent(Game());
}

krLensFlare::~krLensFlare()
{
    // Only queries that have a device set are released, and this happens before the mesh and
    // textures go.
    for (std::unique_ptr<SlotQuery>& query : queries_)
        if (query && query->Video) query->Video->ReleaseQuery(query.get());
    testMesh_.reset();
    // Textures are released in reverse order of index.
    for (size_t k = textures_.size(); k-- > 0;)
        textures_[k].Reset(nullptr);
}

krOcclusionQuery* krLensFlare::GetQuery(int32_t slot) const
{
    return slot >= 0 && slot < kSlots ? queries_[size_t(slot)].get() : nullptr;
}

void krLensFlare::OnGameReset()
{
    Release(false);
}

void krLensFlare::OnUpdate(const krUpdateData& step)
{
    for (int32_t i = 0; i < kSlots; ++i)
    {
        float& f = fade[size_t(i)];
        // Rates are per second: kFadeIn 10 takes 0.1 s from 0 to 1, and kFadeOut 5 takes 0.2 s
        // back. A 0.05 s step moves fade up by 0.5 or down by 0.25.
        f += inView[size_t(i)] && !occluded[size_t(i)] ? kFadeIn * step.stepTime : -kFadeOut * step.stepTime;
        f = std::clamp(f, 0.0f, 1.0f);
    }
}

void krLensFlare::OnQueryResult(bool nothingVisible, int32_t slot)
{
    // Slots outside 0 to kSlots-1 are ignored.
    if (slot >= 0 && slot < kSlots) occluded[size_t(slot)] = nothingVisible;
}

int32_t krLensFlare::SlotOf(const krCamera* camera) const
{
    // Only entity cameras map to players; any other camera, and any camera without a game, gets
    // -1.
    if (!camera || !camera->IsKindOf(krEntityCamera::ClassId)) return -1;
    if (!game_) return -1;
    const int32_t slot = game_->FindPlayerByCamera(static_cast<const krEntityCamera*>(camera));
    return slot >= 0 && slot < kSlots ? slot : -1;
}

void krLensFlare::Render(const krRenderContext& render)
{
    // A render call is the test (kTestGroup in the world pre-alpha style) or the draw (kDrawGroup,
    // style 0); any other call returns at once.
    const bool test = render.pass == kTestGroup && render.style == LensFlareWorldPreAlphaStyle();
    const bool draw = render.pass == kDrawGroup && render.style == 0;
    if (!test && !draw) return;
    const krSky* sky = CurrentSky();
    if (!sky) return;
    const int32_t slot = SlotOf(render.camera);
    if (slot < 0) return;
    // A sun without a direction is nowhere: never in view, never drawn.
    if (!HasSunDirection(sky->flareDirection))
        inView[size_t(slot)] = false;
    else if (test)
        Test(render, slot);
    else
        Draw(render, slot);
}

void krLensFlare::Test(const krRenderContext& render, int32_t slot)
{
    krVideo* video = Game().GetVideo();
    if (!video) return;
    // Not null-checked here, because Render calls Test only after finding a current sky.
    const krSky& sky = *CurrentSky();
    const krVertex sun = FlareSunPosition(render.camera->position, sky.GetRotation(), sky.flareDirection);
    std::unique_ptr<SlotQuery>& query = queries_[size_t(slot)];
    if (!query)
    {
        // Made at the slot's first test and bound to that slot, so its answer lands in the right
        // occluded entry.
        query = std::make_unique<SlotQuery>(*this, slot);
        video->CreateQuery(query.get());
    }
    // If the device gave the query no device query, inView keeps its last value and nothing is
    // tested this pass.
    if (!query->DeviceQuery) return;
    bool visible = true;
    for (int i = 0; i < 6; ++i)
    {
        const krFrustumPlane& plane = render.camera->planes[i];
        const float side = plane.normal.x * sun.x + plane.normal.y * sun.y + plane.normal.z * sun.z;
        // Each plane must have the sun more than kFrustumMargin (-10) on its inside, so a sun up
        // to 10 units behind a plane still counts as in view. A NaN side fails the test.
        visible = visible && side - plane.distance > kFrustumMargin;
    }
    inView[size_t(slot)] = visible;
    if (!visible || !testMesh_) return;
    krMatrix34 at = krMatrix34::Identity;
    at.m[0][3] = sun.x;
    at.m[1][3] = sun.y;
    at.m[2][3] = sun.z;
    // A new query begins only when none is pending and its frame countdown has reached 0; the
    // unqueried draw below runs on every test pass either way.
    if (!query->Pending && query->FrameCountdown == 0)
    {
        query->Begin(slot);
        testMesh_->DrawOne(at, render.pass, occlusionStyle);
        query->End(slot);
    }
    testMesh_->DrawOne(at, render.pass, occlusionStyle);
}

void krLensFlare::Draw(const krRenderContext& render, int32_t slot)
{
    krVideo* video = Game().GetVideo();
    krSpriteRenderer* sprites = Game().GetSpriteRenderer();
    const float strength = fade[size_t(slot)];
    // Nothing is drawn while the fade is 0; the negated test also skips a NaN fade.
    if (!video || !sprites || !(strength > 0.0f)) return;
    const krSky& sky = *CurrentSky();
    const krVertex sun = FlareSunPosition(render.camera->position, sky.GetRotation(), sky.flareDirection);
    float screen[2];
    render.camera->ProjectToScreen(screen, sun);
    // A sun whose projection is not finite is not drawn.
    if (!std::isfinite(screen[0]) || !std::isfinite(screen[1])) return;
    const krFlarePlacement placed = PlaceFlares(screen[0], screen[1], video->ViewportRect, flareScale);
    // The frame grid is set to the placement's virtual size for these sprites and cleared at the
    // end, after the loop.
    sprites->SetFrameGrid(placed.virtualSize[0], placed.virtualSize[1]);
    const krColor colour{1.0f, 1.0f, 1.0f, FlareAlpha(strength)};
    krShader* additive = sprites->GetShader(krSpriteShader::AddAlpha);
    // Without ghosts only texture 0 is drawn; with them, all five are drawn.
    const size_t count = placed.ghosts ? textures_.size() : 1;
    for (size_t k = 0; k < count; ++k)
    {
        krTexture* texture = textures_[k].Get();
        // A texture that failed to load is skipped, and the rest are still drawn.
        if (!texture) continue;
        const float source[4] = {0.0f, 0.0f, texture->GetWidth(), texture->GetHeight()};
        sprites->DrawImageAligned(texture, source, kFlareAlign, placed.positions[k].data(), kFlareAnchor,
                                  colour, additive);
    }
    sprites->ClearFrameGrid();
}
