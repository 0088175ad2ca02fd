#include "engine/video/krInitFontsStandIn.h"
#include "engine/video/krInitFonts.h"

namespace
{
int s_calls = 0;
}

void InitFonts()
{
    ++s_calls;
}

int InitFontsStandInCalls()
{
    return s_calls;
}
