/*
 * A helicopter with public health and position; Heal adds to health.
 */
#pragma once
class krChopper : public krMessageReceiver
{
public:
    void Heal(float amount) { health += amount; }

    float health = 0.0f;
    krVertex position;
};
