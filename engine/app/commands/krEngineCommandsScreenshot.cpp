/*
 * Captures the front buffer and saves it as the next free ShotNNNN.TGA. TakeScreenshot captures
 * through the video device, then SaveScreenshot checks the size, picks a name with
 * FindScreenshotName and streams the header and rows through WriteScreenshotTGA. Each failure
 * after capture prints one console line. The script command calls TakeScreenshot with the calling
 * host's hub, and the engine's frame timer restarts whatever the outcome.
 */
#include "engine/app/commands/krEngineCommandsScreenshot.h"

#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"

#include <climits>
#include <memory>
#include <vector>

namespace
{

// The TGA width and height fields are 16 bits wide, so a larger side cannot be stored.
constexpr int32_t kMaxTGASide = 0xFFFF;

// Returns the zeros that pad the number to four digits: 7 gets "000" for Shot0007. Numbers of 1000
// and up get none, so 12345 keeps five digits.
const char16_t* NumberPad(int32_t n)
{
    if (n < 10) return u"000";
    if (n < 100) return u"00";
    if (n < 1000) return u"0";
    return u"";
}

bool IsUsableCapture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    // The product is taken in size_t so 65535 × 65535 cannot overflow. A buffer larger than the
    // image passes, and its extra words are never read.
    return width > 0 && height > 0 && width <= kMaxTGASide && height <= kMaxTGASide &&
           pixels.size() >= size_t(width) * size_t(height);
}

bool SaveScreenshot(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, krConsoleHub* hub)
{
    if (!IsUsableCapture(pixels, width, height))
    {
        krConsoleHub::Printf(hub, "^1screenshot: the captured image (%dx%d) cannot be saved", width, height);
        return false;
    }
    const krString name = FindScreenshotName();
    if (name.IsEmpty())
    {
        krConsoleHub::Printf(hub, "^1screenshot: no free file name is left");
        return false;
    }
    std::unique_ptr<krWriteStream> stream = OpenFileWrite(name, -1);
    WriteScreenshotTGA(*stream, pixels, width, height);
    // A non-zero Flush result and a failed stream both count as a failed write.
    const bool flushed = stream->Flush() == 0;
    if (!flushed || stream->HasFailed())
    {
        krConsoleHub::Printf(hub, "^1screenshot: %ls could not be written", name);
        return false;
    }
    return true;
}

} // namespace

krString FindScreenshotName()
{
    // The scan starts at 1, so a gap left by a deleted shot is filled before higher numbers are
    // used.
    for (int32_t n = 1; n < INT32_MAX; ++n)
    {
        krString name = krString::Format(u"Shot%ls%d.TGA", NumberPad(n), n);
        if (!FileExists(name)) return name;
    }
    return krString();
}

void WriteScreenshotTGA(krWriteStream& stream, std::span<const uint32_t> pixels, int32_t width,
                        int32_t height)
{
    stream.WriteInt8(0);        // no image identification field
    stream.WriteInt8(0);        // no colour map
    stream.WriteInt8(2);        // uncompressed true colour
    for (int i = 0; i < 5; ++i) // empty colour-map fields of the TGA header
        stream.WriteInt8(0);
    stream.WriteInt16(0); // x origin
    stream.WriteInt16(0); // y origin
    stream.WriteInt16(width);
    stream.WriteInt16(height);
    stream.WriteInt8(24);
    stream.WriteInt8(0); // no alpha bits, bottom row first

    // One row buffer, three bytes per pixel, is reused for every row.
    std::vector<uint8_t> row(size_t(width) * 3);
    // Source rows are stored top first. Walking y down from height - 1 writes the bottom row
    // first, as the descriptor byte declares.
    for (int32_t y = height - 1; y >= 0; --y)
    {
        const uint32_t* source = pixels.data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x)
        {
            // The low byte of each A8R8G8B8 word is blue. The top byte, alpha, is dropped.
            row[size_t(x) * 3 + 0] = uint8_t(source[x]);       // blue
            row[size_t(x) * 3 + 1] = uint8_t(source[x] >> 8);  // green
            row[size_t(x) * 3 + 2] = uint8_t(source[x] >> 16); // red
        }
        stream.Write(row.data(), int32_t(row.size()));
    }
}

bool TakeScreenshot(krEngine& engine, krConsoleHub* hub)
{
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    krVideo* video = engine.GetVideo();
    // Short-circuit order: with no video device, or a capture that does not return 1, saving is
    // skipped without any console line.
    const bool written = video != nullptr && video->CaptureFrontBuffer(pixels, &width, &height) == 1 &&
                         SaveScreenshot(pixels, width, height, hub);
    // The timer restarts whether or not a file was written.
    engine.RestartFrameTimer();
    return written;
}

namespace krEngineCommand
{

int Screenshot(lua_State* state)
{
    TakeScreenshot(krEngine::Global(), krLuaHost::FromState(state)->GetHub());
    return 0;
}

} // namespace krEngineCommand
