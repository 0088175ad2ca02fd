#pragma once
// The last step of the file-writing tools: the bytes into the output file, or a
// line on stderr naming the tool and the file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

// The tool's exit code: 0 written, 1 not.
inline int WriteToolOutput(const char* tool, const char* path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out) return 0;
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
    return 1;
}
