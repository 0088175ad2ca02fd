#pragma once
// The shader object that the video device's LoadShader returns: a parameter
// block (its parent chain supplies the values it does not hold) that draws in
// styles, each picked by style id (krShaderStyleIds.h). The operations with a
// body here are what a shader without more to say answers.
#include "engine/video/shaders/krShaderParams.h"

#include <cstdint>
#include <vector>

class krShader : public krShaderParams
{
public:
    krShader();

    // Forgets what was resolved through the parent chain.
    virtual void ResetBindings() = 0;
    // A new shader on the same description with copies of this one's values;
    // the caller owns it.
    virtual krShader* Clone() = 0;
    // Every shader the engine has answers true.
    virtual bool IsReady() { return true; }
    // Whether every draw of the current style has its programs.
    virtual bool IsComplete(int32_t /*unused*/) { return true; }
    // The description file's path.
    virtual krString GetName() const = 0;
    // Strict: a style none of whose techniques validates is refused.
    virtual void SetValidation(bool /*strict*/) {}
    // -1 unusable, 0 not validated yet, 1 valid.
    virtual int32_t StyleValidity(int32_t /*unused*/, int32_t /*styleId*/) { return 1; }
    virtual void ApplyAllPasses() {}
    virtual bool IsStyleValid(int32_t /*styleId*/) { return true; }
    virtual bool SameDescription(const krShader& other) const = 0;
    // A strict order that keeps shaders of one description together.
    virtual bool SortsBefore(const krShader& other) const = 0;

    // Which passes each style uses, by style id; the shared empty table until
    // a description provides one.
    const std::vector<uint32_t>* StyleTable;
    // The style used when a caller passes style id 0.
    int32_t DefaultStyleId = 0;
};

// The program's one empty style table, shared by every shader without its own.
const std::vector<uint32_t>& EmptyShaderStyleTable();
