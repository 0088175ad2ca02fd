// The deferred renderer's video options: the bottom view record's sizes and
// switches follow five configuration variables.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "game/base/video/krVideoMode.h"
#include "game/fx/lighting/krNewLighting.h"

#include <cmath>

namespace
{
// In the order they are attached, each with the text that means what a
// missing variable means.
struct VideoOption
{
    const char16_t* name;
    const char16_t* whenMissing;
};
constexpr VideoOption kVideoOptions[] = {{u"VideoMode", u""},
                                         {u"PixelScale", u"1"},
                                         {u"AlphaScale", u"0.5"},
                                         {u"MotionBlur", u"0"},
                                         {u"PostFX", u"0"}};

// A scale that is no number or below 0 would make sizes no truncation can
// take: it counts as 1, said once for each text refused (`refused` keeps the last).
float VideoOptionScale(const krPropertyTable& settings, const char16_t* name, float whenMissing,
                       krString& refused)
{
    const krProperty& option = settings.Get(name);
    const float scale = option.GetFloat(whenMissing);
    if (std::isnan(scale) || scale < 0.0f)
    {
        const krString text = option.IsPresent() ? option.GetValue() : krString();
        if (text.NotEquals(refused))
            krConsoleHub::Printf("%ls %f is no scale: 1 is used", krString(name), scale);
        refused = text;
        return 1.0f;
    }
    refused = krString();
    return scale;
}

// The frame targets are made at the render size: it is held to what the
// device can make and hold, as the back buffer is (the video options say so
// when they bound a mode). A size without a mode (0) stays: the back buffer's.
krVideoModeSize BoundToDevice(krVideoModeSize size, const krVideo* video)
{
    if (!video || size.width <= 0 || size.height <= 0) return size;
    return krBoundVideoMode(size, *video);
}

// A scaled size (a scale above 1 draws more pixels than the screen shows),
// changed only when the device cannot hold it.
void BoundRenderSize(float& width, float& height, const krVideo* video)
{
    const auto side = [](float scaled)
    { return scaled < float(kLargestVideoModeSide) ? int32_t(scaled) : kLargestVideoModeSide; };
    const krVideoModeSize asked{side(width), side(height)};
    const krVideoModeSize bounded = BoundToDevice(asked, video);
    if (bounded.width == asked.width && bounded.height == asked.height) return;
    width = float(bounded.width);
    height = float(bounded.height);
}
} // namespace

void krNewLighting::AttachVideoOptions()
{
    for (const VideoOption& option : kVideoOptions)
        settings_.AddListener(krString(option.name), &optionListener_, krString(option.whenMissing));
}

void krNewLighting::DetachVideoOptions()
{
    for (const VideoOption& option : kVideoOptions)
        settings_.RemoveListener(krString(option.name), &optionListener_);
}

bool krNewLighting::OnVideoOptionChanged(const krString& name, const krString& value)
{
    krViewSettings& options = viewSettings.front();
    if (name.EqualsW(u"PostFX"))
        options.postEffects = value.ToInt() != 0;
    else if (name.EqualsW(u"MotionBlur"))
        options.motionBlur = value.ToInt() != 0;
    else if (name.EqualsW(u"VideoMode") || name.EqualsW(u"PixelScale") || name.EqualsW(u"AlphaScale"))
    {
        const krProperty& mode = settings_.Get(u"VideoMode");
        const krVideoModeSize size = BoundToDevice(
            ParseVideoMode(mode.IsPresent() ? mode.GetValue() : krString(), video, settings_), video);
        const float pixelScale = VideoOptionScale(settings_, u"PixelScale", 1.0f, refusedScales_[0]);
        const float alphaScale = VideoOptionScale(settings_, u"AlphaScale", 0.5f, refusedScales_[1]);
        options.renderWidth = float(size.width);
        options.renderHeight = float(size.height);
        if (pixelScale != 0.0f)
        {
            options.renderWidth *= pixelScale;
            options.renderHeight *= pixelScale;
            BoundRenderSize(options.renderWidth, options.renderHeight, video);
        }
        options.alphaWidth = options.renderWidth;
        options.alphaHeight = options.renderHeight;
        if (alphaScale != 0.0f)
        {
            options.alphaWidth *= alphaScale;
            options.alphaHeight *= alphaScale;
        }
    }
    return true;
}
