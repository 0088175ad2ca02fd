#pragma once
// The reader behind ReadShaderDescriptionFile: one object per read, shared by
// the files that Load brings in, so that their nesting and number stay bounded.
#include "engine/core/base/krString.h"
#include "engine/video/shaders/krShaderDescription.h"

#include <cstdint>
#include <vector>

class krShaderDescriptionReader
{
public:
    explicit krShaderDescriptionReader(krShaderDescription& description) : description_(description) {}

    void ReadFile(const krString& path);
    // attributes: name, value, ..., null (UTF-8, as the parser gives them).
    void OnElement(const char* name, const char** attributes);

private:
    void Parse(const krString& path);
    void ReadLoad(const char** attributes);
    void ReadStyle(const char** attributes);
    void ReadTechnique(const krString& element, const char** attributes);
    void ReadPass(const krString& element, const char** attributes);
    void ReadDefine(const krString& element, const char** attributes);
    void ReadStencil(const krString& element, const char** attributes);
    void ReadFragment(const krString& element, const char** attributes);
    void ReadFragmentAttribute(krShaderFragment& fragment, const krString& name, const krString& value);
    void ReadProgram(krShaderFragment& fragment, const krString& name, bool pixel);
    void AddClipPlane(krShaderFragment& fragment, const krString& value);

    void AddStyle(const krString& name);
    void SetStyleName(krShaderStyle& style, const krString& name);
    // The records the next element joins; null, with a console line naming the
    // element, when there is none.
    krShaderTechnique* LastTechnique(const krString& element);
    krShaderPass* LastPass(const krString& element);
    krShaderFragment* LastFragment(const krString& element);
    void ReportIgnored(const krString& element, const char16_t* missing) const;
    // False, saying why once per read, when Load may take no further file.
    bool MayLoadMore(const krString& name);
    bool DeviceMasksColorWrites() const;

    krShaderDescription& description_;
    krString path_; // the file being read
    int32_t depth_ = 0;
    int32_t files_ = 0;
    bool limitReported_ = false;
};
