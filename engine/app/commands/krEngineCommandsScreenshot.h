#pragma once
// Screenshots: the front buffer as an uncompressed 24-bit TGA file (18-byte
// header, rows bottom row first, blue, green and red per pixel) named Shot0001.TGA,
// Shot0002.TGA ... after the first number that no mounted file system has.
#include "engine/core/base/krString.h"
#include "engine/core/io/krWriteStream.h"

#include <cstdint>
#include <span>

class krConsoleHub;
class krEngine;

// The first free name; empty only when every number is taken.
krString FindScreenshotName();

// pixels: width × height A8R8G8B8 words, top row first. Sizes must fit 16 bits.
void WriteScreenshotTGA(krWriteStream& stream, std::span<const uint32_t> pixels, int32_t width,
                        int32_t height);

// Captures the video device's front buffer and writes the next screenshot file.
// Nothing is said when there is no image to capture or when the file is written;
// a file that cannot be written gets a console line. The engine's frame timer is
// restarted either way, so the next frame's time leaves this out. True when a
// file was written.
bool TakeScreenshot(krEngine& engine, krConsoleHub* hub);
