/*
 * Turns the window's size message into a windowed video mode. The listener registers for
 * os::kMsgSize only, takes the client size and drops the cases where the mode must not follow the
 * window. It then bounds the size to the device and hands it to ApplyWindowSize.
 */
#include "game/menus/krWindowSizeListener.h"

#include "engine/app/window/krWindow.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoModeBounds.h"
#include "game/menus/krMenuServices.h"
#include "game/menus/krVideoOptions.h"
#include "platform/window/WindowConstants.h"

#include <algorithm>

namespace
{
constexpr int32_t kSmallestSide = 16;
} // namespace

krWindowSizeListener::krWindowSizeListener() : krWindowListener({os::kMsgSize}) {}

intptr_t krWindowSizeListener::OnWindowMessage(krWindow* window, uint32_t, uintptr_t wParam, intptr_t lParam)
{
    // The packed size is a fallback; when there is a window, its refreshed client rectangle
    // replaces it.
    int32_t width = os::PackedLow(lParam);
    int32_t height = os::PackedHigh(lParam);
    if (window != nullptr)
    {
        window->RefreshWindowRect();
        const os::Rect client = window->GetClientRect();
        width = client.Width();
        height = client.Height();
    }
    krConsoleHub::Printf("Received WM_SIZE");
    krConsoleHub::Printf("WindowSize = %d, %d", width, height);
    // IsRecreatingRenderer keeps the size message that the re-creation itself causes from starting
    // another one.
    if (wParam == os::kSizeMinimized || width <= 0 || height <= 0 || IsRecreatingRenderer()) return 0;
    krPropertyTable& variables = MenuVariables();
    if (variables.Get(u"NewLighting").GetInt(0) != 0) return 0;
    if (window != nullptr && window->IsFullscreen()) return 0;
    const krVideo* video = MenuVideo();
    width = std::max(width, kSmallestSide);
    height = std::max(height, kSmallestSide);
    if (video != nullptr)
    {
        // The device bound may shrink a side below 16, so the floor is applied again afterwards; a
        // 10x700 client is 16x700 before bounding.
        const krVideoModeSize bounded = krBoundVideoMode({width, height}, *video);
        width = std::max(bounded.width, kSmallestSide);
        height = std::max(bounded.height, kSmallestSide);
    }
    if (video != nullptr && video->Width == width && video->Height == height) return 0;
    ApplyWindowSize(width, height);
    return 0;
}
