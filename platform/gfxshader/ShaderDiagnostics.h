#pragma once
// Collects the error lines of one compilation: "file(line): error: text".
#include "platform/gfxshader/ShaderToken.h"

#include <string>
#include <string_view>
#include <vector>

namespace gfx
{

class ShaderDiagnostics
{
public:
    uint32_t AddFile(std::string_view name);
    const std::string& FileName(uint32_t file) const;

    void Error(SourceLocation where, std::string_view text);
    void Error(std::string_view text); // no place in the source

    bool HasErrors() const { return errorCount_ != 0; }
    const std::string& Text() const { return text_; }

private:
    void Append(std::string line);

    std::vector<std::string> files_;
    std::string text_;
    uint32_t errorCount_ = 0;
};

} // namespace gfx
