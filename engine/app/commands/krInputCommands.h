#pragma once
// The input device's script functions, registered by the device when it is set
// up. They act on the engine's input device and do nothing without one; a
// number argument is cut to an integer by the checked conversion.
class krLuaHost;

// set_activejoystick(n): the joystick that the joystick key codes read.
// getpressure(code), also GetPressure: the value of any key code, 0 to 1.
// CalibrateSixense(): the motion controllers' straight ahead is where the right
// one points now.
void RegisterInputCommands(krLuaHost& host);
