#pragma once
// The elements of the catalogue's definition files, in the order their names
// are tested, and the start-element handler that dispatches over them.
#include "game/cardata/krCarDescription.h"
#include "game/cardata/krCarSharedElements.h"

#include <span>

std::span<const krCarElementOf<krCarDescription>> CarDefinitionElements();

// Acts on the first element of the table whose name (any case) is the element's.
void ReadCarPropertiesElement(krCarDescription& car, const char* name, const char** attributes);
