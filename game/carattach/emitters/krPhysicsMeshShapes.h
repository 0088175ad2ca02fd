#pragma once
// The three collision shapes a thrown mesh can have, each with its size when
// the entity is made, how it is fitted to the mesh's box when the entity enters
// its scene, and the names of its emitter elements and entity classes. Every
// scaled half extent is held to at least kMinHalfExtent (with a console line),
// so no shape or inertia is empty.
#include "engine/core/math/krBox.h"
#include "engine/physics/world/krShapeGeometries.h"

#include <string_view>

class krBody;

template <class G> class krPhysicsShape;

inline constexpr float kMinHalfExtent = 1e-3f;

#define KR_PHYSICS_SHAPE_NAMES(Geometry, Short)                                                              \
    static constexpr const char* EmitterElement = #Short "MeshEmitter";                                      \
    static constexpr const char* HomingEmitterElement = "Homing" #Short "MeshEmitter";                       \
    static constexpr std::string_view MeshName = "krPhysicsMesh<" #Geometry ">";                             \
    static constexpr std::u16string_view MeshWideName = u"krPhysicsMesh<" #Geometry ">";                     \
    static constexpr std::string_view HomingMeshName = "krHomingMesh<" #Geometry ">";                        \
    static constexpr std::u16string_view HomingMeshWideName = u"krHomingMesh<" #Geometry ">";

// Radius 1; fitted to the largest half extent.
template <> class krPhysicsShape<krSphereGeometry> : public krSphereGeometry
{
public:
    KR_PHYSICS_SHAPE_NAMES(krSphereGeometry, Sphere)
    krPhysicsShape() : krSphereGeometry(1.0f) {}
    // Moves the shape to the box's centre, sizes it by the box times scale and
    // gives the body the shape's inertia for its mass.
    void SetupShape(krBody& body, const krBox& box, float scale);
};

// Half extents (1, 1, 1); fitted to the box.
template <> class krPhysicsShape<krBoxGeometry> : public krBoxGeometry
{
public:
    KR_PHYSICS_SHAPE_NAMES(krBoxGeometry, Box)
    krPhysicsShape() : krBoxGeometry({1.0f, 1.0f, 1.0f, 0.0f}) {}
    void SetupShape(krBody& body, const krBox& box, float scale);
};

// A capsule of radius 1 and length 1; fitted with the box's height as its
// length and its horizontal half diagonal as its radius.
template <> class krPhysicsShape<krLSSGeometry> : public krLSSGeometry
{
public:
    KR_PHYSICS_SHAPE_NAMES(krLSSGeometry, LSS)
    krPhysicsShape() : krLSSGeometry(1.0f, 1.0f) {}
    void SetupShape(krBody& body, const krBox& box, float scale);
};

#undef KR_PHYSICS_SHAPE_NAMES
