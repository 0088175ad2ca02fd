/*
 * Builds the program's name-to-code and code-to-name key tables once, on the first call of either
 * accessor. The keyboard and Android names come from fixed lists; the other groups are generated
 * as a prefix plus a run of suffixes at consecutive codes. Groups are added in a fixed order and
 * an existing entry is never replaced, so that order decides which name a shared code keeps.
 */
#include "engine/devices/input/krKeyNames.h"

#include "engine/devices/input/krKeyNamesLists.h"

#include <span>

namespace
{

struct KeyTables
{
    KeyTables();

    krKeyNameTable names;
    krKeyCodeTable codes;
};

const KeyTables& Tables()
{
    // A function-local static: the tables are built on first use, and C++ makes that construction
    // happen only once, even with several threads.
    static const KeyTables tables;
    return tables;
}

// An entry already in a table is kept.
void Add(KeyTables& tables, const krString& name, int32_t code)
{
    // emplace leaves an existing key alone: a repeated name keeps its first code, and a repeated
    // code keeps its first name.
    tables.names.emplace(name, code);
    tables.codes.emplace(code, name);
}

// base + i for the i-th suffix, each name prefix + suffix.
void AddRun(KeyTables& tables, const char16_t* prefix, std::span<const char16_t* const> suffixes,
            int32_t base)
{
    // For example, prefix "KRK_MOUSE" with suffix "LEFT" at i 8 and base 256 gives "KRK_MOUSELEFT"
    // for code 264.
    for (size_t i = 0; i < suffixes.size(); ++i)
        Add(tables, krString::Format(u"%ls%ls", prefix, suffixes[i]), base + int32_t(i));
}

void AddKeyboard(KeyTables& tables)
{
    for (const krKeyNameCode& key : kKeyboardKeyNames)
        Add(tables, krString(key.name), key.code);
}

void AddMouse(KeyTables& tables)
{
    static constexpr const char16_t* kMouse[] = {u"0",  u"1",    u"2",       u"3",        u"4",
                                                 u"5",  u"6",    u"7",       u"LEFT",     u"RIGHT",
                                                 u"UP", u"DOWN", u"WHEELUP", u"WHEELDOWN"};
    AddRun(tables, u"KRK_MOUSE", kMouse, 256);
}

void AddWiiRemotes(KeyTables& tables)
{
    static constexpr const char16_t* kButtons[] = {u"LEFT", u"RIGHT", u"DOWN", u"UP", u"A", u"B", u"HOME",
                                                   u"PLUS", u"MINUS", u"1",    u"2",  u"Z", u"C"};
    // Remote r's buttons start at 1000 + 100 r, so "KRK_WII2_A" is 1204. The formatted prefix is a
    // temporary that lives until the end of the statement, so its pointer stays valid through
    // AddRun.
    for (int32_t remote = 0; remote < 4; ++remote)
        AddRun(tables, krString::Format(u"KRK_WII%d_", remote).CStr(), kButtons, 1000 + 100 * remote);
    AddRun(tables, u"KRK_WII_", kButtons, 1400);
}

void AddPads(KeyTables& tables)
{
    static constexpr const char16_t* kButtons[] = {u"DPAD_UP",
                                                   u"DPAD_DOWN",
                                                   u"DPAD_LEFT",
                                                   u"DPAD_RIGHT",
                                                   u"START",
                                                   u"BACK",
                                                   u"LEFT_THUMB",
                                                   u"RIGHT_THUMB",
                                                   u"LEFT_SHOULDER",
                                                   u"RIGHT_SHOULDER",
                                                   u"BIGBUTTON",
                                                   u"A",
                                                   u"B",
                                                   u"X",
                                                   u"Y"};
    static constexpr const char16_t* kAxes[] = {u"LTHUMB_LEFT", u"LTHUMB_RIGHT", u"LTHUMB_UP", u"LTHUMB_DOWN",
                                                u"RTHUMB_LEFT", u"RTHUMB_RIGHT", u"RTHUMB_UP", u"RTHUMB_DOWN",
                                                u"LEFTTRIGGER", u"RIGHTTRIGGER"};
    // Pad p's buttons start at 100000 + 1000 p, so "KRK_XBOX2_B" is 102012.
    for (int32_t pad = 0; pad < 4; ++pad)
        AddRun(tables, krString::Format(u"KRK_XBOX%d_", pad).CStr(), kButtons, 100000 + 1000 * pad);
    // The first two pads report their sticks and triggers under the same codes.
    static constexpr int32_t kAxisBase[] = {100100, 100100, 100200, 100300};
    // Pad 0 is added first, so code 100100 names "KRK_XBOX0_LTHUMB_LEFT" in KeyCodeTable, while
    // "KRK_XBOX1_LTHUMB_LEFT" still maps to 100100.
    for (int32_t pad = 0; pad < 4; ++pad)
        AddRun(tables, krString::Format(u"KRK_XBOX%d_", pad).CStr(), kAxes, kAxisBase[pad]);
}

void AddJoystick(KeyTables& tables)
{
    static constexpr const char16_t* kAxes[] = {
        u"POSX_POS",    u"POSX_NEG",    u"POSY_POS", u"POSY_NEG", u"POSZ_POS", u"POSZ_NEG",    u"ROTX_POS",
        u"ROTX_NEG",    u"ROTY_POS",    u"ROTY_NEG", u"ROTZ_POS", u"ROTZ_NEG", u"SLIDER0_POS", u"SLIDER0_NEG",
        u"SLIDER1_POS", u"SLIDER1_NEG", u"POV_UP",   u"POV_DOWN", u"POV_LEFT", u"POV_RIGHT",   u"VELX_POS",
        u"VELX_NEG",    u"VELY_POS",    u"VELY_NEG", u"VELZ_POS", u"VELZ_NEG"};
    // The 26 value names take 200000 to 200025 in the order of the joystick's values, so
    // "KRK_JOY_POV_RIGHT" is 200019.
    AddRun(tables, u"KRK_JOY_", kAxes, 200000);
    for (int32_t button = 0; button < 32; ++button)
        Add(tables, krString::Format(u"KRK_JOY_BUTTON%d", button), 200100 + button);
}

void AddMotionControllers(KeyTables& tables)
{
    static constexpr const char16_t* kButtons[] = {u"BUMPER", u"JOYSTICK", u"1", u"2", u"3", u"4", u"START"};
    static constexpr const char16_t* kAxes[] = {u"TRIGGER", u"THUMB_LEFT", u"THUMB_RIGHT", u"THUMB_UP",
                                                u"THUMB_DOWN"};
    // The left controller starts at 300000 and the right at 301000; each side's analog names start
    // 100 past its buttons, so "KRK_SIXENSER_THUMB_UP" is 301103.
    AddRun(tables, u"KRK_SIXENSEL_", kButtons, 300000);
    AddRun(tables, u"KRK_SIXENSEL_", kAxes, 300100);
    AddRun(tables, u"KRK_SIXENSER_", kButtons, 301000);
    AddRun(tables, u"KRK_SIXENSER_", kAxes, 301100);
    static constexpr const char16_t* kRotation[] = {u"LEFT", u"RIGHT"};
    AddRun(tables, u"KRK_SIXENSE_ROTATION_", kRotation, 302200);
}

void AddAndroid(KeyTables& tables)
{
    AddRun(tables, u"KRK_ANDROID_", kAndroidKeyNames, 400000);
    static constexpr const char16_t* kVirtualKeys[] = {u"VKTL", u"VKTR", u"VKBR", u"VKBL",
                                                       u"VKL",  u"VKR",  u"VKT",  u"VKB"};
    static constexpr const char16_t* kDirections[] = {u"", u"_LEFT", u"_RIGHT", u"_UP", u"_DOWN"};
    // Each of the eight keys gets codes from 401000 + 10 key, and the empty suffix gives the bare
    // name: "KRK_ANDROID_VKR" is 401050 and "KRK_ANDROID_VKR_UP" is 401053.
    for (int32_t key = 0; key < 8; ++key)
        AddRun(tables, krString::Format(u"KRK_ANDROID_%ls", kVirtualKeys[key]).CStr(), kDirections,
               401000 + 10 * key);
}

// The groups hold 144 + 14 + 65 + 100 + 58 + 26 + 111 + 40 = 558 entries, the value of
// kKeyNameCount; a repeated name would leave fewer in the name table.
KeyTables::KeyTables()
{
    AddKeyboard(*this);
    AddMouse(*this);
    AddWiiRemotes(*this);
    AddPads(*this);
    AddJoystick(*this);
    AddMotionControllers(*this);
    AddAndroid(*this);
}

} // namespace

const krKeyNameTable& KeyNameTable()
{
    return Tables().names;
}

const krKeyCodeTable& KeyCodeTable()
{
    return Tables().codes;
}
