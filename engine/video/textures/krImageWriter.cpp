/*
 * Writes textures to image files either at once on the calling thread or through a background
 * queue. QueueImageFile lazily builds a program-wide pool of system-memory surfaces sized after
 * the first source, copies each picture into a free one and pushes an ImageWriteJob; WriterThread
 * workers pop jobs, encode and write them, then return the surface to FreeSurfaces. Lock guards
 * only the free list and the job queue, while pool creation, copies and Stop stay on the main
 * thread. Stop drains the queue by joining the workers and resets all state, so the next queued
 * save rebuilds the pool.
 */
#include "engine/video/textures/krImageWriter.h"

#include "engine/core/base/krThread.h"
#include "engine/core/base/krTimer.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfximage/DeviceImage.h"
#include "platform/os/SpinLock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kPoolSurfaces = 64;
constexpr float kWaitSeconds = 0.01f;
constexpr float kWorkerPriority = 0.5f;

struct ImageWriteJob
{
    gfx::Surface* PoolSurface = nullptr; // goes back to the pool once written
    std::vector<uint8_t> OwnPixels;      // a copy where no pool surface could take the picture
    // Points into the pool surface or into OwnPixels; its bytes are null when neither holds the
    // picture.
    gfx::ImageView Pixels;
    os::Rect Rect;
    gfx::ImageFileType Type = gfx::ImageFileType::Bmp;
    std::u16string Path; // whole, for the console line
    std::unique_ptr<krWriteStream> File;
};

struct ImageWriter
{
    ~ImageWriter() { Stop(); }
    void Stop();

    // Guards FreeSurfaces and Jobs, and nothing is done under it but list work.
    os::SpinLock Lock;
    std::deque<gfx::Surface*> FreeSurfaces;
    std::deque<std::unique_ptr<ImageWriteJob>> Jobs;
    // Set only by Stop; a worker returns once it sees the flag with the queue empty.
    std::atomic<bool> Stopping{false};

    // Main thread only.
    bool PoolMade = false;
    std::vector<gfx::Ref<gfx::Surface>> Surfaces; // every pool surface
    uint32_t Width = 0;
    uint32_t Height = 0;
    gfx::Format Format = gfx::Format::Unknown;
    // Above any pool size, so the first reported count is always a new low.
    int32_t LowestFree = 10000000;
    std::array<krThread, 2> Workers;
    int32_t RunningWorkers = 0;
};

ImageWriter& Writer()
{
    static ImageWriter writer;
    return writer;
}

// The file, or null (with a console line) when it cannot be made.
std::unique_ptr<krWriteStream> OpenImageFile(const krString& path)
{
    std::unique_ptr<krWriteStream> file = OpenFileWrite(path, -1);
    if (file->IsOpen()) return file;
    ReportUnwritableImage(path);
    return nullptr;
}

void EncodeAndWrite(const gfx::ImageView& pixels, const os::Rect& rect, gfx::ImageFileType type,
                    krWriteStream& file, std::u16string_view path)
{
    std::vector<uint8_t> bytes;
    // Each step runs only if the one before succeeded, and any failure, from encoding to a failed
    // flush, yields one console line.
    const bool written = gfx::SaveSurfaceToMemory(bytes, type, pixels, &rect) &&
                         file.Write(bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size()) &&
                         file.Flush() == 0 && !file.HasFailed();
    if (!written) ReportUnwritableImage(krString(path));
}

int32_t WriterThread(krThread*, void*)
{
    ImageWriter& writer = Writer();
    for (;;)
    {
        std::unique_ptr<ImageWriteJob> job;
        {
            os::SpinLockGuard guard(writer.Lock);
            if (!writer.Jobs.empty())
            {
                job = std::move(writer.Jobs.front());
                writer.Jobs.pop_front();
            }
            // Asked to stop, and every job queued before is taken.
            else if (writer.Stopping.load(std::memory_order_acquire))
                return 0;
        }
        if (!job)
        {
            SleepSeconds(kWaitSeconds);
            continue;
        }
        EncodeAndWrite(job->Pixels, job->Rect, job->Type, *job->File, job->Path);
        job->File.reset();
        if (job->PoolSurface)
        {
            os::SpinLockGuard guard(writer.Lock);
            // Pushed to the back while the main thread takes from the front, so surfaces are
            // reused in the order they came free.
            writer.FreeSurfaces.push_back(job->PoolSurface);
        }
    }
}

void ImageWriter::Stop()
{
    // Workers keep taking jobs until the queue is empty, so joining them here writes every job
    // queued before this call.
    Stopping.store(true, std::memory_order_release);
    for (krThread& worker : Workers)
        if (worker.IsStarted()) worker.Join();
    Stopping.store(false, std::memory_order_relaxed);
    RunningWorkers = 0;
    // Cleared only after the joins, so no worker still holds a surface that Surfaces.clear
    // releases.
    FreeSurfaces.clear();
    Surfaces.clear();
    PoolMade = false;
    LowestFree = 10000000;
}

void MakePool(ImageWriter& writer, gfx::Device& device, const gfx::Surface& source)
{
    // Set even when no surface can be made, so the device is not asked again until Stop;
    // QueueImageFile then writes every save at once.
    writer.PoolMade = true;
    writer.Width = source.Width();
    writer.Height = source.Height();
    writer.Format = source.GetFormat();
    for (int32_t i = 0; i < kPoolSurfaces; ++i)
    {
        gfx::Ref<gfx::Surface> surface;
        if (gfx::Failed(device.CreateOffscreenPlainSurface(writer.Width, writer.Height, writer.Format,
                                                           gfx::Pool::SystemMem, surface)))
            continue;
        writer.FreeSurfaces.push_back(surface.Get());
        writer.Surfaces.push_back(std::move(surface));
    }
    if (writer.Surfaces.empty()) return;
    for (krThread& worker : writer.Workers)
        if (worker.Start(&WriterThread, nullptr, kWorkerPriority).IsStarted()) ++writer.RunningWorkers;
}

gfx::Surface* TakePoolSurface(ImageWriter& writer, bool reportLow)
{
    // Waits in 0.01 s sleeps until a worker returns a surface; with every pool surface in use, the
    // main thread stalls here.
    for (;;)
    {
        int32_t left = 0;
        gfx::Surface* surface = nullptr;
        {
            os::SpinLockGuard guard(writer.Lock);
            if (!writer.FreeSurfaces.empty())
            {
                surface = writer.FreeSurfaces.front();
                writer.FreeSurfaces.pop_front();
                left = int32_t(writer.FreeSurfaces.size());
            }
        }
        if (surface == nullptr)
        {
            SleepSeconds(kWaitSeconds);
            continue;
        }
        // LowestFree is touched only on the main thread, so it needs no lock; free counts 63, 62,
        // 62, 61 print 63, 62 and 61.
        if (reportLow && left < writer.LowestFree)
        {
            writer.LowestFree = left;
            krConsoleHub::Printf("SurfacePoolCount = %d", left);
        }
        return surface;
    }
}

bool FitsPool(const ImageWriter& writer, const gfx::Surface& source)
{
    // Only a source matching the pool's size and format takes a pool surface; others are copied
    // into memory of their own.
    return source.Width() == writer.Width && source.Height() == writer.Height &&
           source.GetFormat() == writer.Format;
}

os::Rect ClampedRect(const gfx::Surface& surface, const os::Rect& rect)
{
    // The rectangle always starts at the origin, with right and bottom clamped to the surface:
    // right 2000 on a 1920-wide surface gives 1920, and -5 gives 0.
    return {0, 0, std::clamp(rect.right, 0, int32_t(surface.Width())),
            std::clamp(rect.bottom, 0, int32_t(surface.Height()))};
}

} // namespace

void ReportUnwritableImage(const krString& path)
{
    krConsoleHub::Printf("Could not write the image file %ls", path);
}

gfx::ImageFileType ImageKindFileType(const krString& kind)
{
    if (kind.StartsWithW(u"JPG")) return gfx::ImageFileType::Jpg;
    if (kind.StartsWithW(u"PNG")) return gfx::ImageFileType::Png;
    return gfx::ImageFileType::Bmp;
}

bool ImageKindIsImmediate(const krString& kind)
{
    return kind.EndsWithW(u"Immediate");
}

void WriteImageFile(const krString& path, gfx::ImageFileType type, const gfx::Surface& surface,
                    const os::Rect& rect)
{
    const std::unique_ptr<krWriteStream> file = OpenImageFile(path);
    if (file) EncodeAndWrite(gfx::ViewOf(surface), ClampedRect(surface, rect), type, *file, path.View());
}

void QueueImageFile(gfx::Device& device, gfx::Surface& source, const os::Rect& rect, const krString& path,
                    gfx::ImageFileType type, bool reportLow)
{
    ImageWriter& writer = Writer();
    if (!writer.PoolMade) MakePool(writer, device, source);
    // Nothing would ever take the job off the queue, or free a surface.
    if (writer.Surfaces.empty() || writer.RunningWorkers == 0)
    {
        WriteImageFile(path, type, source, rect);
        return;
    }
    auto job = std::make_unique<ImageWriteJob>();
    // The file is opened before a surface is taken, so a path that cannot be written costs no pool
    // surface or copy.
    job->File = OpenImageFile(path);
    if (!job->File) return;
    job->Rect = ClampedRect(source, rect);
    job->Type = type;
    job->Path = std::u16string(path.View());

    gfx::Surface* surface = FitsPool(writer, source) ? TakePoolSurface(writer, reportLow) : nullptr;
    if (surface && gfx::Succeeded(device.GetRenderTargetData(&source, surface)))
    {
        job->PoolSurface = surface;
        job->Pixels = gfx::ViewOf(*surface);
    }
    else
    {
        // Another size or format, or a copy the device refused: the picture
        // goes into memory of its own rather than leaving a stale surface's.
        if (surface)
        {
            os::SpinLockGuard guard(writer.Lock);
            writer.FreeSurfaces.push_front(surface);
        }
        const gfx::ImageView pixels = gfx::ViewOf(source);
        // ByteSize bytes are copied from the source's own memory; without a readable pointer the
        // job carries null pixels.
        if (pixels.bytes) job->OwnPixels.assign(pixels.bytes, pixels.bytes + source.ByteSize());
        job->Pixels = pixels;
        job->Pixels.bytes = job->OwnPixels.empty() ? nullptr : job->OwnPixels.data();
    }
    // The job joins the queue last, once its pixels and file are set, so a worker never sees it
    // half built.
    os::SpinLockGuard guard(writer.Lock);
    writer.Jobs.push_back(std::move(job));
}

void StopImageWriter()
{
    Writer().Stop();
}

int32_t ImageWriterFreeSurfaces()
{
    ImageWriter& writer = Writer();
    if (!writer.PoolMade) return -1;
    os::SpinLockGuard guard(writer.Lock);
    return int32_t(writer.FreeSurfaces.size());
}
