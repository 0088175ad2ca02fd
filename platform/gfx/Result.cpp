/*
 * Maps a Result to a string literal spelling the enumerator's own name, so callers may keep the
 * pointer for the program's lifetime. It does no allocation or formatting, and values outside the
 * enumeration get a fixed fallback string rather than a number.
 */
#include "platform/gfx/Result.h"

namespace gfx
{

const char* ResultName(Result r)
{
    // Every enumerator is listed and there is no default. Compilers that warn on unhandled
    // enumerators in a switch will therefore flag any new Result left out here.
    switch (r)
    {
    case Result::Ok:
        return "Ok";
    case Result::False:
        return "False";
    case Result::NoAutoGen:
        return "NoAutoGen";
    case Result::Fail:
        return "Fail";
    case Result::OutOfMemory:
        return "OutOfMemory";
    case Result::InvalidArg:
        return "InvalidArg";
    case Result::OutOfVideoMemory:
        return "OutOfVideoMemory";
    case Result::WasStillDrawing:
        return "WasStillDrawing";
    case Result::WrongTextureFormat:
        return "WrongTextureFormat";
    case Result::UnsupportedColorOperation:
        return "UnsupportedColorOperation";
    case Result::UnsupportedColorArg:
        return "UnsupportedColorArg";
    case Result::UnsupportedAlphaOperation:
        return "UnsupportedAlphaOperation";
    case Result::UnsupportedAlphaArg:
        return "UnsupportedAlphaArg";
    case Result::TooManyOperations:
        return "TooManyOperations";
    case Result::ConflictingTextureFilter:
        return "ConflictingTextureFilter";
    case Result::UnsupportedFactorValue:
        return "UnsupportedFactorValue";
    case Result::ConflictingRenderState:
        return "ConflictingRenderState";
    case Result::UnsupportedTextureFilter:
        return "UnsupportedTextureFilter";
    case Result::DriverInternalError:
        return "DriverInternalError";
    case Result::NotFound:
        return "NotFound";
    case Result::MoreData:
        return "MoreData";
    case Result::DeviceLost:
        return "DeviceLost";
    case Result::DeviceNotReset:
        return "DeviceNotReset";
    case Result::NotAvailable:
        return "NotAvailable";
    case Result::InvalidDevice:
        return "InvalidDevice";
    case Result::InvalidCall:
        return "InvalidCall";
    }
    // Reached only for a value that matches no listed enumerator, such as an integer cast to
    // Result.
    return "Unknown";
}

} // namespace gfx
