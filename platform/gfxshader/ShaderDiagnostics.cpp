/*
 * Keeps a list of file names, indexed by the number AddFile returns, and one growing text of error
 * lines. Each line is prefixed with "file(line):" when a location is given. A file number AddFile
 * never returned prints as "?".
 */
#include "platform/gfxshader/ShaderDiagnostics.h"

namespace gfx
{
namespace
{
// A broken include chain or a runaway macro can produce errors without end.
constexpr uint32_t kMaxErrorLines = 100;
} // namespace

uint32_t ShaderDiagnostics::AddFile(std::string_view name)
{
    files_.emplace_back(name);
    return static_cast<uint32_t>(files_.size() - 1);
}

const std::string& ShaderDiagnostics::FileName(uint32_t file) const
{
    static const std::string unknown = "?";
    return file < files_.size() ? files_[file] : unknown;
}

void ShaderDiagnostics::Error(SourceLocation where, std::string_view text)
{
    Append(FileName(where.file) + "(" + std::to_string(where.line) + "): error: " + std::string(text));
}

void ShaderDiagnostics::Error(std::string_view text)
{
    Append("error: " + std::string(text));
}

void ShaderDiagnostics::Append(std::string line)
{
    ++errorCount_;
    if (errorCount_ > kMaxErrorLines) return;
    // The hundredth error is replaced by a stopping notice. Later errors still raise the count, so
    // HasErrors stays true, but they add no text.
    if (errorCount_ == kMaxErrorLines) line = "error: too many errors, stopping";
    text_ += line;
    text_ += '\n';
}

} // namespace gfx
