#pragma once
// The records of the traffic: the pool's cars and wrecks, the car models they
// show and the one-way routes they drive. A physics shape of the traffic names
// the car or the wreck it belongs to as its owner (krTrafficShapeOwner).
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"

#include <cstdint>
#include <memory>
#include <vector>

class krMesh;
struct krSubMesh;
struct krTrafficCar;
struct krTrafficRoute;
struct krTrafficRoutePoint;
struct krTrafficWreck;

inline constexpr float kTrafficTwoPi = 6.2831855f;

// Driving states (their values are flags in a mask).
enum krTrafficState : int32_t
{
    kTrafficStopped = 1,
    kTrafficStarting = 2,
    kTrafficCruising = 4,
    kTrafficFollowing = 8,
    kTrafficBraking = 16,
};

// What a traffic shape's geometry names as its owner (its userPointer): the
// car or the wreck the shape belongs to, exactly one of them.
struct krTrafficShapeOwner
{
    krTrafficCar* car = nullptr;
    krTrafficWreck* wreck = nullptr;
};

struct krTrafficCar
{
    // Named by its geometry while the car drives.
    krTrafficShapeOwner shape;
    krVertex position;
    krVertex direction;
    krMatrix34 transform;
    float cruiseSpeed = 0.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float wheelAngle = 0.0f;
    uint8_t hazard = 0;
    // Written by collision handlers; the next update makes the car a wreck.
    uint8_t hit = 0;
    // Bit j: seen from the camera of local player slot j this frame.
    int32_t visibleMask = 0;
    int32_t model = 0;
    int32_t checkSlot = 0;
    int32_t state = kTrafficStarting;
    // Set exactly while the car is on a route.
    std::unique_ptr<krBoxGeometry> geometry;
    krTrafficRoute* route = nullptr;
    // Null past the end of a route without successors.
    krTrafficRoutePoint* target = nullptr;
    krTrafficCar* prev = nullptr;
    krTrafficCar* next = nullptr;
};

struct krTrafficWreck
{
    // Named by its geometry while the wreck is active.
    krTrafficShapeOwner shape;
    int32_t model = 0;
    // Both set exactly while the wreck is active.
    std::unique_ptr<krGeometry> geometry;
    std::unique_ptr<krBody> body;
    krTrafficWreck* prev = nullptr;
    krTrafficWreck* next = nullptr;
};

struct krTrafficModelPart
{
    std::unique_ptr<krMesh> mesh;
    // The sub-meshes of mesh named "WHEEL_1" to "WHEEL_4" and on.
    std::vector<krSubMesh*> wheels;
};

struct krTrafficModel
{
    krTrafficModel();
    ~krTrafficModel();
    krTrafficModel(krTrafficModel&&) noexcept;
    krTrafficModel& operator=(krTrafficModel&&) noexcept;

    // Never empty once the model is in use: the first model component is the one drawn,
    // boxed and spun.
    std::vector<krTrafficModelPart> parts;
    float wheelCircumference = 0.0f;
    // Of the first model component's mesh box, cached at loading.
    krVertex centre;
    krVertex halfSize;
};

struct krTrafficRoutePoint
{
    krVertex position;
    // To next; 0 for the last point of a route.
    float length = 0.0f;
    krTrafficRoutePoint* next = nullptr;
    krTrafficRoutePoint* prev = nullptr;
    krTrafficRoute* route = nullptr;
};

struct krTrafficRoute
{
    krTrafficRoutePoint* first = nullptr;
    krTrafficRoutePoint* last = nullptr;
    krTrafficCar* carsHead = nullptr;
    krTrafficCar* carsTail = nullptr;
    std::vector<krTrafficRoute*> predecessors;
    std::vector<krTrafficRoute*> successors;
    float length = 0.0f;

    void Append(krTrafficCar* car);
    void Prepend(krTrafficCar* car);
    void Unlink(krTrafficCar* car);
};
