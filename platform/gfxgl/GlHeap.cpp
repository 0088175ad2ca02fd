#include "platform/gfxgl/GlHeap.h"

#include <malloc.h>

namespace gfxgl
{

void KeepFreedMemoryForDrawing()
{
    static const bool set = []
    {
        // Blocks up to the C library's largest threshold come from the heap,
        // whose top is given back only past 128 MiB free and grows 16 MiB at a time.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
        return true;
    }();
    (void)set;
}

} // namespace gfxgl
