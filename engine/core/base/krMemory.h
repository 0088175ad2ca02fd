#pragma once
// The allocation functions that the script host, the physics hooks, the packed
// archive reader and the audio device share: plain C run-time memory, so that
// blocks from any of them can be freed by any other.
#include <cstddef>

void* MemAlloc(std::size_t bytes);
void* MemRealloc(void* block, std::size_t bytes);
void MemFree(void* block);
void MemCopy(void* destination, const void* source, std::size_t bytes);
void MemZero(void* destination, std::size_t bytes);
