#pragma once
// The source tree's root, for tests and benchmarks that read committed files (demo data,
// goldens). Kept out of the compiler's command line, so that the same sources built in
// another folder hit the compiler cache.

#include <string>

const char* krSourceRootPath();

// A path below the source root, e.g. krSourcePath("demo/data/Scripts/DemoHud.lua").
inline std::string krSourcePath(const std::string& relative) { return std::string(krSourceRootPath()) + "/" + relative; }
