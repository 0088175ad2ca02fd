/*
 * A camera whose mode changes by a direct write or by SetMode.
 */
#pragma once
class krEntityCamera : public krCamera
{
public:
    void SetMode(int32_t newMode) { mode = newMode; }

    int32_t mode = 0;
    int32_t targetId = 0;
};
