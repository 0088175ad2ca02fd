#pragma once
// The settings dialogs of the logic nodes with one value each: the timer's
// seconds, the random pick's count, the key binding's name and the script
// clean's switch. The key dialog's type buttons are bound to nothing.
#include "editor/dialogs/krFormDialog.h"

#include <cstdint>
#include <string>

class krCountTriggerDialog : public krFormDialog<krCountTriggerDialog>
{
public:
    static constexpr int32_t kResource = 169;
    krCountTriggerDialog();
    int32_t InitialCount = 0;
    int32_t MaxCount = 0;
    std::string Mode;
};

class krTimeTriggerDialog : public krFormDialog<krTimeTriggerDialog>
{
public:
    static constexpr int32_t kResource = 166;
    krTimeTriggerDialog();
    float Time = 0.0f;
};

class krRandomTriggerDialog : public krFormDialog<krRandomTriggerDialog>
{
public:
    static constexpr int32_t kResource = 213;
    krRandomTriggerDialog();
    int32_t Count = 0;
};

class krKeyTriggerDialog : public krFormDialog<krKeyTriggerDialog>
{
public:
    static constexpr int32_t kResource = 212;
    krKeyTriggerDialog();
    std::string Key;
};

class krScriptCleanDialog : public krFormDialog<krScriptCleanDialog>
{
public:
    static constexpr int32_t kResource = 236;
    krScriptCleanDialog();
    int32_t CleanWorld = 0;
};
