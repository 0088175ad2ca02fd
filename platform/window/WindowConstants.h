#pragma once
// The numbers of window messages, styles and message arguments. They are the
// public values of the desktop system the engine was written for, so listener
// id lists and message handlers keep their meaning on every backend.
#include <cstdint>

namespace os
{

// Messages.
constexpr uint32_t kMsgCreate = 0x0001;
constexpr uint32_t kMsgDestroy = 0x0002;
constexpr uint32_t kMsgMove = 0x0003;     // lParam: client left, top (PackPoint)
constexpr uint32_t kMsgSize = 0x0005;     // wParam: kSize*; lParam: client width, height
constexpr uint32_t kMsgActivate = 0x0006; // wParam: kActivate*
constexpr uint32_t kMsgClose = 0x0010;
constexpr uint32_t kMsgQuit = 0x0012;
constexpr uint32_t kMsgKeyDown = 0x0100; // wParam: virtual key (kVk*)
constexpr uint32_t kMsgKeyUp = 0x0101;
constexpr uint32_t kMsgChar = 0x0102;       // wParam: one UTF-16 code unit
constexpr uint32_t kMsgSysCommand = 0x0112; // wParam: kSysCommand*
// Mouse messages: wParam holds the buttons and keys (kMk*), lParam the client
// point (PackPoint); the wheel's wParam has its delta (kWheelDelta a notch,
// positive away from the user) in the high word.
constexpr uint32_t kMsgMouseMove = 0x0200;
constexpr uint32_t kMsgLButtonDown = 0x0201;
constexpr uint32_t kMsgLButtonUp = 0x0202;
constexpr uint32_t kMsgLButtonDblClk = 0x0203;
constexpr uint32_t kMsgRButtonDown = 0x0204;
constexpr uint32_t kMsgRButtonUp = 0x0205;
constexpr uint32_t kMsgMButtonDown = 0x0207;
constexpr uint32_t kMsgMButtonUp = 0x0208;
constexpr uint32_t kMsgMouseWheel = 0x020A;
constexpr uint32_t kMsgEnterSizeMove = 0x0231;
constexpr uint32_t kMsgDropFiles = 0x0233; // wParam: drop handle (DragQueryFile)

// Message arguments.
constexpr uintptr_t kSizeRestored = 0;
constexpr uintptr_t kSizeMinimized = 1;
constexpr uintptr_t kSizeMaximized = 2;
constexpr uintptr_t kActivateInactive = 0;
constexpr uintptr_t kActivateActive = 1;
constexpr uintptr_t kSysCommandKeyMenu = 0xF100;
// Key-message lParam bits: previous key state (a repeat), transition (released).
constexpr intptr_t kKeyRepeatBit = intptr_t(1) << 30;
constexpr intptr_t kKeyReleasedBit = intptr_t(1) << 31;

// Mouse-message keys.
constexpr uintptr_t kMkLButton = 0x01;
constexpr uintptr_t kMkRButton = 0x02;
constexpr uintptr_t kMkShift = 0x04;
constexpr uintptr_t kMkControl = 0x08;
constexpr uintptr_t kMkMButton = 0x10;
constexpr int32_t kWheelDelta = 120;

// Virtual keys that have no character of their own.
constexpr uintptr_t kVkBack = 0x08;
constexpr uintptr_t kVkTab = 0x09;
constexpr uintptr_t kVkReturn = 0x0D;
constexpr uintptr_t kVkEscape = 0x1B;
constexpr uintptr_t kVkShift = 0x10;
constexpr uintptr_t kVkControl = 0x11;
constexpr uintptr_t kVkMenu = 0x12; // Alt
constexpr uintptr_t kVkSpace = 0x20;
constexpr uintptr_t kVkPrior = 0x21; // then next, end, home
constexpr uintptr_t kVkInsert = 0x2D;
constexpr uintptr_t kVkDelete = 0x2E;
constexpr uintptr_t kVkLeft = 0x25; // then up, right, down
constexpr uintptr_t kVkF1 = 0x70;   // to F12

// Class and window styles.
constexpr uint32_t kClassStyleHRedraw = 0x0002;
constexpr uint32_t kClassStyleVRedraw = 0x0001;
constexpr uint32_t kClassStyleOwnDC = 0x0020;
constexpr uint32_t kStylePopup = 0x80000000u;
constexpr uint32_t kStyleBorder = 0x00800000u;
constexpr uint32_t kStyleDialogFrame = 0x00400000u;
constexpr uint32_t kStyleCaption = kStyleBorder | kStyleDialogFrame;
constexpr uint32_t kStyleSysMenu = 0x00080000u;
constexpr uint32_t kStyleThickFrame = 0x00040000u;
constexpr uint32_t kStyleMinimizeBox = 0x00020000u;
constexpr uint32_t kStyleMaximizeBox = 0x00010000u;
constexpr uint32_t kStyleOverlappedWindow =
    kStyleCaption | kStyleSysMenu | kStyleThickFrame | kStyleMinimizeBox | kStyleMaximizeBox;
constexpr uint32_t kExStyleTopmost = 0x00000008u;

// Two 16-bit values in one message argument, low word first (x, y or width, height).
constexpr intptr_t PackPoint(int32_t low, int32_t high)
{
    return intptr_t((uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16)));
}
constexpr int32_t PackedLow(intptr_t value)
{
    return int16_t(uint16_t(uint32_t(value) & 0xFFFFu));
}
constexpr int32_t PackedHigh(intptr_t value)
{
    return int16_t(uint16_t(uint32_t(value) >> 16));
}

} // namespace os
