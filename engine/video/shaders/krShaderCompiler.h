#pragma once
// Turns a program file and its definitions into a shared program: HLSL source
// is compiled (entry "main") and kept, one program per file and ordered list of
// definitions, in the program caches; files whose names end in "KRLS" hold
// fixed-function programs. Every program returned carries one more use for the
// caller, which gives it back with ReleaseVertexProgram / ReleasePixelProgram.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderRecords.h"

#include <vector>

struct krShaderDescription;
class krPixelProgram;
class krVertexProgram;

// Null for a file that cannot be compiled for the description's device (with
// the compiler's lines) or is empty or unsized (silently).
krVertexProgram* CompileVertexProgram(krShaderDescription& description, const krString& path,
                                      const std::vector<krShaderDefine>& defines);
// Also null, silently, when the device runs no pixel programs of the target
// that the definitions or the source ask for.
krPixelProgram* CompilePixelProgram(krShaderDescription& description, const krString& path,
                                    const std::vector<krShaderDefine>& defines);

// One use fewer; the last one takes the program out of its cache and ends it.
void ReleaseVertexProgram(krVertexProgram* program);
void ReleasePixelProgram(krPixelProgram* program);

// In order of creation.
const std::vector<krVertexProgram*>& VertexProgramCache();
const std::vector<krPixelProgram*>& PixelProgramCache();
