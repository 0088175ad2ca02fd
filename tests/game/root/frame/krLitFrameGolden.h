#pragma once
// The lit picture of a demo race frame (after bloom and overlay, as the
// post-renderers see it) compared with a reviewed golden image: within three
// steps a channel, but for one pixel in a hundred, since edges of llvmpipe's
// rasterising may move between Mesa versions. Motion blur is off: a blurred
// frame would depend on the one before it.
#include "engine/video/D3D9DeviceObject.h"
#include "game/fx/lighting/krPostRenderer.h"
#include "tests/game/root/frame/krDemoRaceFrameRig.h"
#include "tests/support/krGoldenImage.h"

#include <string>
#include <vector>

namespace drawndemo
{

constexpr int32_t kLitFrameWidth = 320;
constexpr int32_t kLitFrameHeight = 180;
constexpr int kLitFrameTolerance = 3;
constexpr double kLitFrameDifferingShare = 0.01;

inline const std::vector<DemoRaceFrame::Setting> kLitFrameSettings = {
    {u"FixedFPS", u"60"},  {u"DynamicShadows", u"1"}, {u"PostFX", u"1"},
    {u"MotionBlur", u"0"}, {u"SHOWLOADING", u"0"},    {u"CharacterScale", u"10"}};

// Keeps the lit picture the frame hands the post-renderers.
class LitPictureKeeper : public krPostRenderer
{
public:
    void Render(const krRenderContext&, krTexture* picture, const float*) override
    {
        this->picture = picture;
    }
    krTexture* picture = nullptr;
};

// Draws the frame and gives the lit picture's surface, its drawing finished;
// empty, with what went wrong in failure, when there is none.
inline gfx::Ref<gfx::Surface> DrawLitPicture(DemoRaceFrame& frame, std::string& failure)
{
    LitPictureKeeper keeper;
    frame.lighting->AddPostRenderer(&keeper);
    D3D9Video& video = *frame.gl.video;
    // The sun's flare shows what the occlusion test of the frame before saw:
    // the same frame drawn once before, its test finished, makes it certain.
    frame.Draw();
    video.GetDevice()->FinishDraws();
    frame.Draw();
    frame.lighting->RemovePostRenderer(&keeper);
    D3D9DeviceObject* picture = DeviceObjectOf(keeper.picture);
    if (!picture)
    {
        failure = "the frame handed the post-renderers no picture";
        return {};
    }
    gfx::Ref<gfx::Surface> surface = picture->GetDeviceSurface(0);
    if (!surface)
    {
        failure = "the lit picture has no surface";
        return {};
    }
    video.GetDevice()->FinishDraws();
    return surface;
}

// Draws the frame and compares its lit picture with the golden image (a path
// in the source tree); empty when they match.
inline std::string CompareLitFrameWithGolden(DemoRaceFrame& frame, const std::string& golden)
{
    std::string failure;
    const gfx::Ref<gfx::Surface> surface = DrawLitPicture(frame, failure);
    if (!surface) return failure;
    return CompareWithGolden(*surface, golden, kLitFrameTolerance, kLitFrameDifferingShare);
}

} // namespace drawndemo
