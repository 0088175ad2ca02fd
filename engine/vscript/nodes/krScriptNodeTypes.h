/*
 * Declares one accessor per visual-script node type, 44 in all, grouped by what the nodes work on.
 * Each accessor takes no arguments and returns a reference to a krScriptNodeType.
 * ScriptNodeCatalogue stores the addresses of these objects, so each accessor must return the same
 * object on every call. The definitions shown keep the description in a function-local static,
 * which keeps the reference valid for the whole program.
 */
#pragma once
// Each node type's description, built on first use; the catalogue lists them in
// registration order.
#include "engine/vscript/framework/krScriptNodeType.h"

// Flow and utility nodes.
const krScriptNodeType& ScriptDummyType();
const krScriptNodeType& ScriptOnceType();
const krScriptNodeType& ScriptBlockType();
const krScriptNodeType& ScriptAND2Type();
const krScriptNodeType& ScriptRandomType();
// Restartable one-shot with Start and Reset call pins and a Time input.
const krScriptNodeType& ScriptTimerType();
// Start and Stop call pins; Stop prints the elapsed time.
const krScriptNodeType& ScriptProfileType();
const krScriptNodeType& ScriptLuaType();
const krScriptNodeType& ScriptInstantiateType();

// Numbers and reals.
const krScriptNodeType& ScriptNumberType();
// Pulled arithmetic with inputs Data0 and Data1; integer results wrap instead of overflowing.
const krScriptNodeType& ScriptNumberAddType();
const krScriptNodeType& ScriptNumberSubType();
const krScriptNodeType& ScriptNumberMulType();
const krScriptNodeType& ScriptNumberDivType();
const krScriptNodeType& ScriptNumberModType();
// Each random node draws from a seed of its own, not from a shared generator.
const krScriptNodeType& ScriptRandomNumberType();
const krScriptNodeType& ScriptRealType();
const krScriptNodeType& ScriptRealAddType();
const krScriptNodeType& ScriptRealSubType();
const krScriptNodeType& ScriptRealMulType();
const krScriptNodeType& ScriptRealDivType();
const krScriptNodeType& ScriptRealInterpolateType();
const krScriptNodeType& ScriptRandomRealType();

// Vectors and matrices.
const krScriptNodeType& ScriptVectorType();
const krScriptNodeType& ScriptVectorAddType();
const krScriptNodeType& ScriptVectorSubType();
const krScriptNodeType& ScriptVectorMulType();
const krScriptNodeType& ScriptVectorDivType();
const krScriptNodeType& ScriptVectorInterpolateType();
const krScriptNodeType& ScriptVectorTransform33Type();
const krScriptNodeType& ScriptVectorTransform34Type();
const krScriptNodeType& ScriptRandomVectorBoxType();
const krScriptNodeType& ScriptRandomVectorCircleType();
const krScriptNodeType& ScriptRandomVectorSphereType();
const krScriptNodeType& ScriptMatrix33Type();
const krScriptNodeType& ScriptMatrix33MulType();
const krScriptNodeType& ScriptMatrix33InterpolateType();
const krScriptNodeType& ScriptMatrix33LookAtType();
const krScriptNodeType& ScriptMatrix34Type();
const krScriptNodeType& ScriptMatrix34MulType();
const krScriptNodeType& ScriptMatrix34InterpolateType();
const krScriptNodeType& ScriptMatrix34CombineType();

// Particles and the camera.
const krScriptNodeType& ScriptParticleType();
const krScriptNodeType& ScriptCameraType();
