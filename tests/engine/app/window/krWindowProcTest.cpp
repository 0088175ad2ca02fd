/*
 * krWindow's message procedure tries listeners in the order they were added, and the first one
 * listing a message answers it alone. Messages that no listener claims get the procedure's own 0
 * or the window system's default result. Listeners listing the create message already see the
 * window's handle.
 */
#include "tests/engine/app/window/krWindowTestFixture.h"

namespace
{

using Call = RecordingWindowListener::Call;

TEST_F(WindowTest, TheFirstListenerClaimingAMessageTakesItAlone)
{
    auto window = MakeWindow();
    // 11 and 22 are the results each listener returns, so the answer shows who handled the
    // message.
    RecordingWindowListener sizes({os::kMsgSize}, 11);
    RecordingWindowListener sizesAndChars({os::kMsgChar, os::kMsgSize}, 22);
    AddWindowListener(&sizes);
    AddWindowListener(&sizesAndChars);
    system.ClearDefaultHandled();

    // sizesAndChars also lists size, but sizes was added first and takes it. Chars go to
    // sizesAndChars, the only one listing them.
    EXPECT_EQ(Send(*window, os::kMsgSize, 1), 11);
    EXPECT_EQ(Send(*window, os::kMsgChar, 'x'), 22);
    EXPECT_EQ(sizes.calls, (std::vector<Call>{{window.get(), os::kMsgSize, 1, window.get()}}));
    EXPECT_EQ(sizesAndChars.calls, (std::vector<Call>{{window.get(), os::kMsgChar, 'x', window.get()}}));

    RemoveWindowListener(&sizes);
    // Once sizes is removed, size messages fall through to sizesAndChars.
    EXPECT_EQ(Send(*window, os::kMsgSize, 2), 22);
    // A claimed message never reaches the default handling.
    EXPECT_TRUE(system.GetDefaultHandled().empty());
}

TEST_F(WindowTest, TheProcedureAnswersItsOwnMessagesAndLeavesTheRestToTheSystem)
{
    auto window = MakeWindow();
    // 77 marks an answer from the system's default handling.
    system.SetDefaultResult(77);
    const struct
    {
        uint32_t message;
        uintptr_t wParam;
        intptr_t result;
    } cases[] = {
        {os::kMsgDestroy, 0, 0},
        {os::kMsgSize, 0, 0},
        {os::kMsgActivate, os::kActivateActive, 0},
        {os::kMsgQuit, 0, 0},
        {os::kMsgEnterSizeMove, 0, 0},
        {os::kMsgSysCommand, os::kSysCommandKeyMenu, 0},
        {os::kMsgSysCommand, 0xF060, 77},
        {os::kMsgClose, 0, 77},
        {os::kMsgMove, 0, 77},
        {os::kMsgChar, 'a', 77},
    };
    // A result of 77 must come with exactly one default call, and a result of 0 with none. System
    // command 0xF060 goes to the default, while the key-menu command is answered 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        system.ClearDefaultHandled();
        EXPECT_EQ(Send(*window, c.message, c.wParam), c.result);
        EXPECT_EQ(system.GetDefaultHandled().size(), c.result == 77 ? 1u : 0u);
    }
}

TEST_F(WindowTest, MessagesSentDuringCreationAlreadyReachTheNewWindow)
{
    struct CreateListener : krWindowListener
    {
        CreateListener() : krWindowListener({os::kMsgCreate}) {}
        intptr_t OnWindowMessage(krWindow* window, uint32_t, uintptr_t, intptr_t) override
        {
            handleSeen = window->GetHandle();
            return 0;
        }
        os::Window* handleSeen = nullptr;
    } listener;
    AddWindowListener(&listener);
    auto window = MakeWindow();
    // The handle is already set when creation messages run the listener.
    EXPECT_NE(listener.handleSeen, nullptr);
    EXPECT_EQ(listener.handleSeen, window->GetHandle());
}

} // namespace
