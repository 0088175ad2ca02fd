// stb_image and stb_image_write in full, for the tests: an encoder of every
// kind and a decoder independent of the library's own, which keeps its stb
// copy private.
#include "platform/gfximage/StbImplementation.h"
