#pragma once
// Result codes of the graphics layer. The numbers are the published ones, because
// callers compare them (out of video memory, out of memory, lost device) and print
// them; any negative value is a failure.
#include <cstdint>

namespace gfx
{

enum class Result : int32_t
{
    Ok = 0,
    False = 1, // success, but not done yet (a query result that is not ready)
    NoAutoGen = 0x0876086F,
    Fail = int32_t(0x80004005),
    OutOfMemory = int32_t(0x8007000E),
    InvalidArg = int32_t(0x80070057),
    OutOfVideoMemory = int32_t(0x8876017C),
    WasStillDrawing = int32_t(0x8876021C),
    WrongTextureFormat = int32_t(0x88760818),
    UnsupportedColorOperation = int32_t(0x88760819),
    UnsupportedColorArg = int32_t(0x8876081A),
    UnsupportedAlphaOperation = int32_t(0x8876081B),
    UnsupportedAlphaArg = int32_t(0x8876081C),
    TooManyOperations = int32_t(0x8876081D),
    ConflictingTextureFilter = int32_t(0x8876081E),
    UnsupportedFactorValue = int32_t(0x8876081F),
    ConflictingRenderState = int32_t(0x88760821),
    UnsupportedTextureFilter = int32_t(0x88760822),
    DriverInternalError = int32_t(0x88760827),
    NotFound = int32_t(0x88760866),
    MoreData = int32_t(0x88760867),
    DeviceLost = int32_t(0x88760868),
    DeviceNotReset = int32_t(0x88760869),
    NotAvailable = int32_t(0x8876086A),
    InvalidDevice = int32_t(0x8876086B),
    InvalidCall = int32_t(0x8876086C),
};

constexpr bool Succeeded(Result r)
{
    return int32_t(r) >= 0;
}

constexpr bool Failed(Result r)
{
    return int32_t(r) < 0;
}

// Short English name for logs and test output ("InvalidCall"); "Result(0x...)"
// style text is left to the caller for codes without a name.
const char* ResultName(Result r);

} // namespace gfx
