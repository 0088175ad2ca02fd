#pragma once
// The vocabulary of the UI layer: window ids, geometry, colours, and the
// numbers of messages, notifications, answers and standard commands. The
// numbers are the public values of the desktop system the editor was written
// for, so the editor's tables and handlers keep their meaning on every backend.
#include <cstdint>

namespace ui
{

// A window as the layer's callers know it: never a pointer. 0 is no window.
using WindowId = uint32_t;
constexpr WindowId kNoWindow = 0;

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Size
{
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const Size&) const = default;
};

// Left and top inside, right and bottom outside.
struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const Rect&) const = default;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Left not past right, top not past bottom.
    Rect Normalized() const;
    // Empty (all zero) when they do not overlap.
    Rect Intersect(const Rect& other) const;
};

// A colour as the editor's code gives it: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return ColorRef(red) | ColorRef(green) << 8 | ColorRef(blue) << 16;
}
constexpr uint8_t RedOf(ColorRef c)
{
    return uint8_t(c);
}
constexpr uint8_t GreenOf(ColorRef c)
{
    return uint8_t(c >> 8);
}
constexpr uint8_t BlueOf(ColorRef c)
{
    return uint8_t(c >> 16);
}

// Messages.
constexpr uint32_t kWmCreate = 0x0001;
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmSize = 0x0005;
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmQuit = 0x0012;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmChar = 0x0102;
constexpr uint32_t kWmCommand = 0x0111;
constexpr uint32_t kWmHScroll = 0x0114; // a slider moved: lParam is its control id
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmLButtonDblClk = 0x0203;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmMouseWheel = 0x020A; // wParam: keys low, delta high
constexpr uint32_t kWmUser = 0x0400;

// Mouse messages: wParam holds these keys, lParam the client point (PackPoint).
constexpr uint32_t kMkLButton = 0x01;
constexpr uint32_t kMkRButton = 0x02;
constexpr uint32_t kMkShift = 0x04;
constexpr uint32_t kMkControl = 0x08;
constexpr uint32_t kMkMButton = 0x10;
// One notch of the wheel.
constexpr int32_t kWheelDelta = 120;

// Two 16-bit values in one message argument, low word first.
constexpr intptr_t PackPoint(int32_t low, int32_t high)
{
    return intptr_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16);
}
constexpr Point UnpackPoint(intptr_t value)
{
    return {int16_t(uint16_t(uint32_t(value))), int16_t(uint16_t(uint32_t(value) >> 16))};
}
constexpr uintptr_t MakeCommandParam(uint32_t id, uint32_t code)
{
    return uintptr_t((id & 0xFFFFu) | (code & 0xFFFFu) << 16);
}

// Virtual keys the layer itself uses.
constexpr uint32_t kVkBack = 0x08;
constexpr uint32_t kVkTab = 0x09;
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkShift = 0x10;
constexpr uint32_t kVkControl = 0x11;
constexpr uint32_t kVkMenu = 0x12; // Alt
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkInsert = 0x2D;
constexpr uint32_t kVkDelete = 0x2E;
constexpr uint32_t kVkF1 = 0x70;

// Control notifications (the high word of a command's wParam).
constexpr uint32_t kBnClicked = 0;
constexpr uint32_t kCbnSelChange = 1;
constexpr uint32_t kLbnSelChange = 1;
constexpr uint32_t kCbnEditChange = 5;
constexpr uint32_t kEnChange = 0x0300;

// Dialog and message-box answers.
constexpr int32_t kIdOk = 1;
constexpr int32_t kIdCancel = 2;
constexpr int32_t kIdAbort = 3;
constexpr int32_t kIdRetry = 4;
constexpr int32_t kIdIgnore = 5;
constexpr int32_t kIdYes = 6;
constexpr int32_t kIdNo = 7;

// Message-box buttons (the low nibble) and icons.
constexpr uint32_t kMbOk = 0x00;
constexpr uint32_t kMbOkCancel = 0x01;
constexpr uint32_t kMbAbortRetryIgnore = 0x02;
constexpr uint32_t kMbYesNoCancel = 0x03;
constexpr uint32_t kMbYesNo = 0x04;
constexpr uint32_t kMbRetryCancel = 0x05;
constexpr uint32_t kMbButtonsMask = 0x0F;
constexpr uint32_t kMbIconError = 0x10;
constexpr uint32_t kMbIconQuestion = 0x20;
constexpr uint32_t kMbIconExclamation = 0x30;
constexpr uint32_t kMbIconInformation = 0x40;

// Standard commands the framework answers.
constexpr uint32_t kIdFileNew = 0xE100;
constexpr uint32_t kIdFileOpen = 0xE101;
constexpr uint32_t kIdFileClose = 0xE102;
constexpr uint32_t kIdFileSave = 0xE103;
constexpr uint32_t kIdFileSaveAs = 0xE104;
constexpr uint32_t kIdFilePrintSetup = 0xE106;
constexpr uint32_t kIdFilePrint = 0xE107;
constexpr uint32_t kIdFilePrintDirect = 0xE108;
constexpr uint32_t kIdFilePrintPreview = 0xE109;
constexpr uint32_t kIdFileMruFirst = 0xE110; // to 0xE11F
constexpr uint32_t kIdFileMruLast = 0xE11F;
constexpr uint32_t kIdEditCopy = 0xE122;
constexpr uint32_t kIdEditCut = 0xE123;
constexpr uint32_t kIdEditPaste = 0xE125;
constexpr uint32_t kIdEditUndo = 0xE12B;
constexpr uint32_t kIdWindowNew = 0xE130;
constexpr uint32_t kIdWindowArrange = 0xE131;
constexpr uint32_t kIdWindowCascade = 0xE132;
constexpr uint32_t kIdWindowTileHorz = 0xE133;
constexpr uint32_t kIdAppAbout = 0xE140;
constexpr uint32_t kIdAppExit = 0xE141;
constexpr uint32_t kIdNextPane = 0xE150;
constexpr uint32_t kIdPrevPane = 0xE151;
constexpr uint32_t kIdIndicatorCaps = 0xE701;
constexpr uint32_t kIdIndicatorNum = 0xE702;
constexpr uint32_t kIdIndicatorScroll = 0xE703;
constexpr uint32_t kIdViewToolBar = 0xE800;
constexpr uint32_t kIdViewStatusBar = 0xE801;
constexpr uint32_t kIdSeparator = 0;

} // namespace ui
