#pragma once
// The UI layer's scripted driver for tests: whatever it finds wrong (a modal
// with no answer, input the user could not give, answers never asked for)
// fails the running test at once.
#include "tests/support/doubles/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <string>

class UiTestDriver : public ui::ScriptedDriver
{
public:
    explicit UiTestDriver(ui::Application& app)
        : ui::ScriptedDriver(app, [](const std::string& what) { ADD_FAILURE() << what; })
    {
    }
};
