#include "engine/physics/library/krPhysicsLibrary.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/library/krTransformParts.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{

// The line is written out at once: after an error the library ends the
// program, and a console that writes later would lose it.
void PrintLibraryText(const char* kind, int number, const char* format, va_list arguments)
{
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, arguments);
    krConsoleHub::PrintfLevel1("^1Physics library %S %d: %S^7", kind, number, text);
    krConsoleHub::Global()->Flush();
}

// Warnings: the library goes on after them.
void OnLibraryMessage(int number, const char* format, va_list arguments)
{
    PrintLibraryText("message", number, format, arguments);
}

// The library ends the program once these return (an error exits, a debug
// error aborts), and nothing can safely leave its step another way. The
// wrappers guard every call known to lead here and the world step puts back
// every body the step could not take, so reaching one is a fault of our own.
void OnLibraryError(int number, const char* format, va_list arguments)
{
    PrintLibraryText("error", number, format, arguments);
}

void OnLibraryDebug(int number, const char* format, va_list arguments)
{
    PrintLibraryText("debug error", number, format, arguments);
}

bool InitialiseLibrary()
{
    dSetMessageHandler(&OnLibraryMessage);
    dSetErrorHandler(&OnLibraryError);
    dSetDebugHandler(&OnLibraryDebug);
    dInitODE2(0);
    constexpr const char* headerPrecision =
        sizeof(dReal) == 8 ? "ODE_double_precision" : "ODE_single_precision";
    if (!dCheckConfiguration(headerPrecision))
    {
        krConsoleHub::PrintfLevel1(
            "^1The physics library is not built with the precision of its header (%S)^7", headerPrecision);
        std::abort();
    }
    return true;
}

} // namespace

void EnsurePhysicsLibrary()
{
    static const bool initialised = InitialiseLibrary();
    (void)initialised;
    PreparePhysicsThread();
}

void PreparePhysicsThread()
{
    thread_local const bool prepared = dAllocateODEDataForThread(dAllocateMaskAll) != 0;
    (void)prepared;
}

krMatrix33 RotationFromLibrary(const dReal* rotation)
{
    krMatrix33 result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.m[row][column] = float(rotation[row * 4 + column]);
    return result;
}

void RotationToLibrary(const krMatrix33& rotation, dMatrix3 out)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            out[row * 4 + column] = rotation.m[row][column];
        out[row * 4 + 3] = 0;
    }
}

void RotationToLibrary(const krMatrix34& transform, dMatrix3 out)
{
    RotationToLibrary(RotationPart(transform), out);
}

namespace
{

dReal Dot(const dReal* a, const dReal* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Scales the row to unit length; false for a zero or non-finite row.
bool NormaliseRow(dReal* row)
{
    const dReal length = std::sqrt(Dot(row, row));
    if (!(length > 0) || !std::isfinite(length)) return false;
    for (int i = 0; i < 3; ++i)
        row[i] /= length;
    return std::isfinite(row[0]) && std::isfinite(row[1]) && std::isfinite(row[2]);
}

} // namespace

bool OrthonormaliseRotation(dMatrix3 rotation)
{
    dReal* row0 = rotation;
    dReal* row1 = rotation + 4;
    dReal* row2 = rotation + 8;
    if (!NormaliseRow(row0)) return false;
    const dReal along = Dot(row0, row1);
    for (int i = 0; i < 3; ++i)
        row1[i] -= along * row0[i];
    if (!NormaliseRow(row1)) return false;
    row2[0] = row0[1] * row1[2] - row0[2] * row1[1];
    row2[1] = row0[2] * row1[0] - row0[0] * row1[2];
    row2[2] = row0[0] * row1[1] - row0[1] * row1[0];
    row0[3] = row1[3] = row2[3] = 0;
    return true;
}
