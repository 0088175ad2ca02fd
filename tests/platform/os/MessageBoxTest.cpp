/*
 * Checks that, with no window system, an error box is printed to standard error as the caption in
 * brackets followed by the text.
 */
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

namespace
{

TEST(MessageBoxTest, WithoutAWindowSystemTheBoxGoesToStandardError)
{
    testing::internal::CaptureStderr();
    os::ShowErrorBox("Caption", "^1text");
    // The text comes out unchanged, so the "^1" prefix is not treated as markup.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Caption] ^1text\n");
}

} // namespace
