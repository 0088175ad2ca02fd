#pragma once
// Shader description files (.KRS): XML naming, for every style an object can be
// drawn in, its techniques, their passes and each pass's fragments with their
// program files, render states and definitions. Elements act on the last record
// of the level above them in reading order, wherever they stand in the tree:
//
//   <Shader>
//     <Style Name="Default"/>
//     <Technique DetailID="2"/> <Define HIGH="1"/>
//     <Pass Index="0"/>
//     <Fragment VShader="Mesh.vsh" PShader="Mesh.psh" AlphaBlend="1" SrcBlend="One"/>
//     <Stencil Enable="1" Pass="Set" Ref="1"/>
//     <Load Name="Common.KRS"/>
//   </Shader>
//
// Names of elements, attributes and state words are compared without regard
// to case. Files named by Load and by the program attributes are found in the
// shader folders and never outside the mounts.
#include "engine/core/base/krString.h"

struct krShaderDescription;

// Largest file read, in bytes.
inline constexpr int32_t kMaxShaderDescriptionFileBytes = 4 << 20;
// How deep Load may nest files, and how many files one read may take in all.
inline constexpr int32_t kMaxShaderLoadDepth = 8;
inline constexpr int32_t kMaxShaderLoadFiles = 64;
// User clip planes of the device; a fragment keeps no more.
inline constexpr size_t kMaxShaderClipPlanes = 6;

// Appends what the file at the resolved path holds to the description. Errors
// are reported on the console and leave what was read before them in place.
void ReadShaderDescriptionFile(krShaderDescription& description, const krString& path);
