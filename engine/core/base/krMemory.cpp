/*
 * These are thin wrappers over the C run-time allocator. MemCopy and MemZero skip zero-byte calls,
 * so a null pointer with size 0 never reaches memcpy or memset.
 */
#include "engine/core/base/krMemory.h"

#include <cstdlib>
#include <cstring>

void* MemAlloc(std::size_t bytes)
{
    return std::malloc(bytes);
}

void* MemRealloc(void* block, std::size_t bytes)
{
    return std::realloc(block, bytes);
}

void MemFree(void* block)
{
    std::free(block);
}

void MemCopy(void* destination, const void* source, std::size_t bytes)
{
    if (bytes != 0) std::memcpy(destination, source, bytes);
}

void MemZero(void* destination, std::size_t bytes)
{
    if (bytes != 0) std::memset(destination, 0, bytes);
}
