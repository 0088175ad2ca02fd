#include "high/high.h"

#include <SDL2/SDL.h>
#include <cstdio>

// A comment may say printf("no") and a text may hold it.
const char* text = "printf(\"no\")";

void Shout()
{
    printf("breach\n");
}

int Peek()
{
    return lowGlobal + (*&lowGlobal);
}

int Reach(const Holder& holder)
{
    // A member of that name is no breach; the qualified global is.
    return holder.lowGlobal + lowEngine::Global();
}

// A comment may name PlantedDouble; the code may not.
PlantedDouble* stray = nullptr;
