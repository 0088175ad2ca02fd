#pragma once
// A car's packed archive ("KRD\Vehicles\<car>.KRX"), mounted first while the
// car's files are loaded from it; unmounted when the handle goes. Null when the
// car has no archive.
#include "engine/core/base/krString.h"
#include "engine/core/io/krPackedFileSystem.h"

#include <memory>

std::unique_ptr<krFastTableFS> MountCarArchive(const krString& name);
