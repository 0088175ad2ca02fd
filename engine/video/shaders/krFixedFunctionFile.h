#pragma once
// Fixed-function program files (paths ending in "KRLS"): XML whose elements set
// up the device's transforms and texture stages instead of a compiled program.
//
//   <Root Lighting="0"/>
//   <Stage TexCoordSource="0" TexTransform="TexMatrix0"/>
//   <Stage Texture="Tex0" ColorOp="Modulate" ColorArg1="Texture" ColorArg2="Diffuse"/>
//
// Element and attribute names are compared without regard to case.
#include "engine/core/base/krString.h"

#include <functional>

// Largest file read, in bytes.
inline constexpr int32_t kMaxFixedFunctionFileBytes = 1 << 20;
// Texture stages the device blends at most; the stage caches hold no more.
inline constexpr int32_t kMaxFixedFunctionStages = 8;

// Calls onElement(element, attributes) for every element of the file in order.
// A file that is missing, too large or not well-formed gives "<path> contains
// errors" on the console; the elements before the fault were handed on.
using krFixedFunctionElementHandler = std::function<void(const krString& element, const char** attributes)>;
void ReadFixedFunctionFile(const krString& path, const krFixedFunctionElementHandler& onElement);

// Calls use(name, value) for every attribute, in order.
void ForEachAttribute(const char** attributes,
                      const std::function<void(const krString& name, const krString& value)>& use);
