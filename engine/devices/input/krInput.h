#pragma once
// The input device interface: every input of every kind (keyboard keys, mouse
// buttons, pad buttons and sticks, joystick axes and buttons, motion-controller
// buttons and rotation) is one signed key code (krKeyNames.h), answered per
// frame as down, pressed, released and how far it is pushed. A frame of the
// device is the span from one Update to the next. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <memory>
#include <optional>

class krForceEffect;
class krInputWindow;
class krTextInputListener;

// Codes the engine itself reads.
inline constexpr int32_t KRK_ESCAPE = 1;
inline constexpr int32_t KRK_TILDE = 41;
inline constexpr int32_t KRK_UP = 200;
inline constexpr int32_t KRK_DOWN = 208;
// Text editing.
inline constexpr int32_t KRK_RETURN = 28;
inline constexpr int32_t KRK_ENTER = 156; // the keypad's
inline constexpr int32_t KRK_HOME = 199;
inline constexpr int32_t KRK_LEFT = 203;
inline constexpr int32_t KRK_RIGHT = 205;
inline constexpr int32_t KRK_END = 207;
inline constexpr int32_t KRK_DELETE = 211;

// What GetJoystickInfo fills. The identifiers are GUIDs in the registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct krJoystickInfo
{
    bool connected = false;
    krString name;
    krString productId;
    krString instanceId;
};

// The cursor in virtual screen units.
struct krCursorPosition
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const krCursorPosition&, const krCursorPosition&) = default;
};

// Window pixels per virtual unit.
struct krCursorScale
{
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const krCursorScale&, const krCursorScale&) = default;
};

class krInput
{
public:
    // A value above this counts as down.
    static constexpr float kDownThreshold = 0.707f;

    // Makes sure the key tables exist.
    krInput();
    virtual ~krInput() = default;
    krInput(const krInput&) = delete;
    krInput& operator=(const krInput&) = delete;

    // Sets the devices up for this window; exclusiveMouse in full screen. Again:
    // lets go of the devices first.
    virtual void Init(krInputWindow* window, bool exclusiveMouse) = 0;
    // Reads every device once, before the queries of the input step.
    virtual void Update(float dt) = 0;
    virtual bool WasReleased(int32_t code) = 0;
    // GetValue above kDownThreshold.
    virtual bool IsDown(int32_t code) = 0;
    virtual bool WasPressed(int32_t code) = 0;
    // 0 to 1: 0 or 1 for keys and buttons, a fraction for analog inputs.
    virtual float GetValue(int32_t code) = 0;
    // A press with key repeat for text editing (callers pass 0.25 and 0.05).
    virtual bool WasPressedRepeat(int32_t code, float delay, float interval) = 0;
    virtual bool WasPressedEx(int32_t code, int32_t extra) = 0;
    // The display name: the language text of "Empty" for -1, the layout's name
    // of a keyboard key, else the language text of the code's name; empty for a
    // code without a name.
    virtual krString GetKeyName(int32_t code) = 0;
    // Typed text goes to the listener added last.
    virtual void AddListener(krTextInputListener* listener) = 0;
    // Clears the listener's registered flag whether it was listed or not.
    virtual void RemoveListener(krTextInputListener* listener) = 0;

    // This frame's movement (x, y, wheel, 0).
    virtual const krVertex& GetMouseDelta(int32_t mouse);
    virtual krCursorPosition GetCursorPosition(int32_t mouse);
    virtual krCursorScale GetCursorScale(int32_t mouse);
    // Also moves the system cursor.
    virtual void SetCursorPosition(int32_t mouse, krCursorPosition position);
    virtual bool IsCursorInWindow(int32_t mouse);
    virtual int32_t GetJoystickCount();
    // False, with info untouched, when the joystick's information cannot be read.
    virtual bool GetJoystickInfo(int32_t joystick, krJoystickInfo& info);
    virtual void Vibrate(int32_t controller, float strength);
    // The joystick the joystick codes read.
    virtual void SetActiveJoystick(int32_t joystick);
    virtual bool IsPadConnected(int32_t pad);
    // Null where the joystick has none.
    virtual std::unique_ptr<krForceEffect> CreateForceEffect(int32_t joystick, const krString& effectFile);

    // The program's key tables (krKeyNames.h): nothing for an unknown name or code.
    static std::optional<int32_t> FindKeyCode(const krString& name);
    static std::optional<krString> FindKeyName(int32_t code);
};
