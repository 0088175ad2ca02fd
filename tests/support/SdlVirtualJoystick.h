#pragma once
// One of SDL's virtual joysticks or game controllers, attached for a test's
// length: set its axes, buttons and hats, and events follow at the next pump.
// SDL's joysticks must be started before one is made.
#include <SDL.h>

class VirtualDevice
{
public:
    VirtualDevice(SDL_JoystickType type, const char* name, int axes, int buttons, int hats)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = uint16_t(type);
        desc.naxes = uint16_t(axes);
        desc.nbuttons = uint16_t(buttons);
        desc.nhats = uint16_t(hats);
        desc.vendor_id = 0x1234;
        desc.product_id = 0xABCD;
        desc.name = name;
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        id_ = SDL_JoystickGetDeviceInstanceID(index_);
        // Setting values needs a handle of SDL's own.
        handle_ = SDL_JoystickOpen(index_);
    }
    ~VirtualDevice()
    {
        if (handle_) SDL_JoystickClose(handle_);
        Detach();
    }
    VirtualDevice(const VirtualDevice&) = delete;
    VirtualDevice& operator=(const VirtualDevice&) = delete;

    bool IsAttached() const { return index_ >= 0 && handle_; }
    void Axis(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(handle_, axis, value); }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0); }
    void Hat(int hat, uint8_t value) { SDL_JoystickSetVirtualHat(handle_, hat, value); }
    // Unplugged, as by the user.
    void Detach()
    {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }

private:
    int index_ = -1;
    SDL_JoystickID id_ = -1;
    SDL_Joystick* handle_ = nullptr;
};
