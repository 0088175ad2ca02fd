// The seed generator of a harness that has none. A member of its own in the replay
// library, so the linker takes it only when the harness brings no generator.
#include <cstdio>

int WriteFuzzSeeds(int, char** argv)
{
    std::fprintf(stderr, "%s has no seed generator\n", argv[0]);
    return 2;
}
