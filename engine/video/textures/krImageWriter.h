#pragma once
// Image files from textures, written at once or in the background. The
// background path copies the picture into a system-memory surface from a
// program-wide pool (made by the first queued save: up to 64 surfaces of that
// save's size and format) and queues the write; two worker threads encode and
// write the files while the game goes on. The main thread never encodes on that
// path, and waits (0.01 s at a time) only while every pool surface is in use.
//
// The workers touch only their job's pixels, its file and the console; the
// surfaces are made, copied into and released on the main thread.
#include "engine/core/base/krString.h"
#include "platform/gfximage/ImageTypes.h"
#include "platform/os/Rect.h"

#include <cstdint>

namespace gfx
{
class Device;
class Surface;
} // namespace gfx

// The file type a kind names by its beginning, letter case ignored: "JPG",
// "PNG", anything else BMP.
gfx::ImageFileType ImageKindFileType(const krString& kind);
// A kind ending in "Immediate" (any case) asks for the file at once.
bool ImageKindIsImmediate(const krString& kind);

// The console line for an image file that could not be written.
void ReportUnwritableImage(const krString& path);
// Writes the rectangle of the surface now; a file that cannot be written gives
// a console line.
void WriteImageFile(const krString& path, gfx::ImageFileType type, const gfx::Surface& surface,
                    const os::Rect& rect);
// Has a worker write the rectangle of the surface (level 0 of a render
// target). With reportLow a new low of free pool surfaces is printed
// ("SurfacePoolCount = %d"). Written at once when no pool surface or no worker
// could be had.
void QueueImageFile(gfx::Device& device, gfx::Surface& source, const os::Rect& rect, const krString& path,
                    gfx::ImageFileType type, bool reportLow);
// Writes every queued file, ends the workers and releases the pool; the next
// queued save makes them again. The video device calls it before it goes.
void StopImageWriter();
// The free pool surfaces now; -1 while there is no pool.
int32_t ImageWriterFreeSurfaces();
