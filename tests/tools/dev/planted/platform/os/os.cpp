#include <SDL2/SDL.h>
#include <cstdio>

// platform/ may print.
void Say()
{
    printf("fine\n");
}
