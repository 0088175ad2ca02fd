#pragma once
// File names that data files give (shader programs, included descriptions,
// material textures) are found in a resource factory's folders and never
// outside the mounts.
#include "engine/core/base/krString.h"

class ResourceFactory;

// As ResourceFactory::FindFile, except that an absolute name or one with a
// ".." component is not found (with report set, the factory's own line says so).
bool FindDataFile(const ResourceFactory& factory, krString& path, const krString& name, bool report);
