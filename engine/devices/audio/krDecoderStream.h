#pragma once
// The engine's read streams as the decoding libraries want to read them.
#include "engine/core/io/krReadStream.h"

#include <cstddef>
#include <cstdint>

// Reads up to count bytes, never past the end of the stream (whose tail would
// read as zeros); returns the bytes read.
int32_t ReadStreamLeft(krReadStream& stream, void* buffer, size_t count);
// The stream's seek, with an offset of any width: one beyond 32 bits fails (-1).
int32_t SeekStreamWide(krReadStream& stream, int64_t offset, int origin);
