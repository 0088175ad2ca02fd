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
