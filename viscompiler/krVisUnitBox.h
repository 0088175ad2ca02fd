#pragma once
// The box spanning -1..1 on each axis as 8 corners and 12 triangles.
#include "viscompiler/krVisMeshView.h"

krVisMeshView krVisUnitBoxMesh();
