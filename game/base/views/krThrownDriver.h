#pragma once
// What world objects ask of a driver figure whose ragdoll touches them (its
// bones carry krCollisionCategory::kRagdollBone): the figure implements it; world objects find
// it on a receiver that implements it.
class krMessageReceiver;

class krThrownDriver
{
public:
    // Seconds more of steering in the air. Under the world's contact lock.
    virtual void AddSteeringTime(float seconds) = 0;
    // Sets the mark of its first splash into water; false when it was set
    // already. Under the world's contact lock.
    virtual bool MarkSplashed() = 0;
    // The car the figure belongs to; null when none.
    virtual krMessageReceiver* GetDriversCar() const = 0;

protected:
    ~krThrownDriver() = default;
};

// The receiver's figure interface when the receiver is a driver figure, else
// null.
krThrownDriver* AsThrownDriver(krMessageReceiver* receiver);
