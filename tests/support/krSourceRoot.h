#pragma once
// The source tree's root and the build folder, for tests and benchmarks that read committed
// files (demo data, goldens) or what the build made. Kept out of the compiler's command line,
// so that the same sources built in another folder hit the compiler cache.

#include <string>

const char* krSourceRootPath();
const char* krBuildRootPath();

// A path below the source root, e.g. krSourcePath("demo/data/Scripts/DemoHud.lua").
inline std::string krSourcePath(const std::string& relative) { return std::string(krSourceRootPath()) + "/" + relative; }
// A path below the build folder, e.g. krBuildPath("tests/locales").
inline std::string krBuildPath(const std::string& relative) { return std::string(krBuildRootPath()) + "/" + relative; }
