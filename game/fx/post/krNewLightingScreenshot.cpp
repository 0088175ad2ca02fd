// The deferred renderer's screenshot: the lit picture of the main frame,
// after bloom and overlay, as the first free numbered PNG file.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/video/krTexture.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/fx/post/krScreenshotName.h"

void krNewLighting::SaveScreenshot()
{
    screenshotRequested = false;
    const krString name = FirstFreeScreenshotName([](const krString& file) { return FileExists(file); });
    if (name.IsEmpty())
    {
        krConsoleHub::Printf("Screenshot not saved: every number up to %d is taken", kMaxScreenshotNumber);
        return;
    }
    // A failed write is the device's to report.
    if (rt0) rt0->SaveImage(name, krString(u"png.immediate"));
}
