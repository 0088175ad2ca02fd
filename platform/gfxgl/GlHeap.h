#pragma once
// The process's heap set up for a software GL driver.

namespace gfxgl
{

// llvmpipe allocates and frees its batches and vertex buffers at every draw;
// with the C library's default heap limits the freed memory goes back to
// the system each time and comes back as fresh pages, whose faults cost more
// than the drawing. Keeps freed memory in the process instead; once per
// process, before the first backend draws.
void KeepFreedMemoryForDrawing();

} // namespace gfxgl
