#pragma once
// Stand-in for the driver figure until characters are built: a figure that
// keeps what it was told. Delete when krAnimatedDriver lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"

#include <memory>
#include <vector>

class krGameLayer;

class krAnimatedDriver : public krMessageReceiver
{
    KR_CLASS(krAnimatedDriver, krMessageReceiver)
public:
    krAnimatedDriver(const krString& name, krMessageReceiver* car) : characterName(name), boundCar(car) {}

    void PostUpdate(const krStepData& step) { postUpdates.push_back(step); }
    void Launch(const krMatrix34& transform) { launches.push_back(transform); }

    krString characterName;
    krMessageReceiver* boundCar;
    std::vector<krStepData> postUpdates;
    std::vector<krMatrix34> launches;
};

// A new driver figure of the character, bound to the car (null: none).
inline std::unique_ptr<krAnimatedDriver> LoadCharacter(krGameLayer*, const krString& name,
                                                       krMessageReceiver* car)
{
    return std::make_unique<krAnimatedDriver>(name, car);
}
