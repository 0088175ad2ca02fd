-- The option variables the demo starts with, set by the start-up script before
-- the options are loaded: a first start has no Config.cfg, and an option left
-- empty would silence the sound or leave every key unbound. A value already
-- set (from Config.cfg or the command line) stays.
demoKeyboardKeys = {
    ForwardKey_0 = "KRK_UP", ForwardKey_1 = "KRK_W",
    ReverseKey_0 = "KRK_DOWN", ReverseKey_1 = "KRK_S",
    LeftKey_0 = "KRK_LEFT", LeftKey_1 = "KRK_A",
    RightKey_0 = "KRK_RIGHT", RightKey_1 = "KRK_D",
    HandBrakeKey_0 = "KRK_SPACE",
    ShiftUpKey_0 = "KRK_E",
    ShiftDownKey_0 = "KRK_Q",
    BoostKey_0 = "KRK_LSHIFT",
    HornKey_0 = "KRK_H",
    ToggleLightsKey_0 = "KRK_L",
    ChangeCameraKey_0 = "KRK_C",
    LookBackKey_0 = "KRK_B",
    RespawnKey_0 = "KRK_R",
    CarWeaponKey_0 = "KRK_LCONTROL",
    CarJumpKey_0 = "KRK_X",
    SwitchEntityKey_0 = "KRK_TAB",
}

local function default(name, value)
    if getvar(name) == "" then
        var(name, value)
    end
end

function DemoOptionDefaults()
    default("FXVolume", "1")
    default("MusicVolume", "0.8")
    default("Language", "English")
    default("InputDevice0", "Keyboard")
    for base, key in pairs(demoKeyboardKeys) do
        default("Keyboard_" .. base, key)
    end
end
