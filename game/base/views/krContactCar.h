#pragma once
// What world objects ask of a car: the ones it touches, the ones it destroyed
// and the ones its thrown-out driver scores on. The car implements it; world
// objects find it on a receiver that implements it.
#include <cstdint>
#include <initializer_list>

class krMessageReceiver;

class krContactCar
{
public:
    // The car's script event with the car and the numbers; a missing function
    // or a failing one only prints the error. Main thread.
    virtual void RaiseCarEvent(const char* name, std::initializer_list<double> numbers) = 0;
    // Sets the lock that keeps the driver's input away until the car's
    // respawn; false when it was set already. Under the world's contact lock.
    virtual bool LockDriverInput() = 0;
    // The car's settings allow respawns caused by action objects.
    virtual bool AllowsActionObjectRespawn() const = 0;
    // Asks for a respawn as soon as possible. Main thread.
    virtual void RequestActionRespawn() = 0;
    // Driven by the AI's handling.
    virtual bool IsAiHandled() const = 0;

protected:
    ~krContactCar() = default;
};

// The receiver's car interface when the receiver is a car, else null.
krContactCar* AsContactCar(krMessageReceiver* receiver);
