/*
 * Feeds key events into a process-wide key table and reads it back through the Win32 state calls.
 * Presses and releases go in through keyboard_key_event, and GetKeyState, GetAsyncKeyState and
 * GetKeyboardState show the result. Since the table outlives a test, the fixture clears it before
 * and after each one.
 */
#include "platform/win/keyboard.h"

#include <gtest/gtest.h>

namespace {

struct Keyboard : ::testing::Test {
    void SetUp() override { keyboard_reset(); }
    void TearDown() override { keyboard_reset(); }
};

// The down flag is the top bit of a signed 16-bit value, so a held key reads as negative.
bool down(int key) { return GetKeyState(key) < 0; }

} // namespace

TEST_F(Keyboard, EventsDriveTheKeyState)
{
    EXPECT_FALSE(down(VK_CONTROL));
    keyboard_key_event(VK_CONTROL, true);
    EXPECT_TRUE(down(VK_CONTROL));
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0x8000);
    keyboard_key_event(VK_CONTROL, true);  // auto-repeat does not toggle again
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 1);
    keyboard_key_event(VK_CONTROL, false);
    EXPECT_FALSE(down(VK_CONTROL));
    EXPECT_EQ(GetKeyState(VK_CONTROL), 1);  // toggled once

    // Two full presses flip the toggle bit from 0 to 1 and back, so the released key reads 0.
    keyboard_key_event(VK_CAPITAL, true);
    keyboard_key_event(VK_CAPITAL, false);
    keyboard_key_event(VK_CAPITAL, true);
    keyboard_key_event(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);

    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(256), 0);
    keyboard_key_event(999, true);  // ignored
}

TEST_F(Keyboard, SidedModifiersMoveTheGenericKey)
{
    keyboard_key_event(VK_LSHIFT, true);
    keyboard_key_event(VK_RSHIFT, true);
    EXPECT_TRUE(down(VK_SHIFT));
    keyboard_key_event(VK_LSHIFT, false);
    EXPECT_TRUE(down(VK_SHIFT));  // the right one is still down
    keyboard_key_event(VK_RSHIFT, false);
    EXPECT_FALSE(down(VK_SHIFT));

    keyboard_key_event(VK_RMENU, true);
    EXPECT_TRUE(down(VK_MENU));
    EXPECT_FALSE(down(VK_CONTROL));
}

TEST_F(Keyboard, AsyncStateReportsPressesSinceLastCall)
{
    keyboard_key_event('A', true);
    keyboard_key_event('A', false);
    EXPECT_EQ(GetAsyncKeyState('A'), 1);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    keyboard_key_event('A', true);
    // The low bit marks a press since the last call and reading clears it, so 0x8001 becomes
    // 0x8000 while the key stays held. Without the cast the value would be negative and never
    // equal 0x8001.
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('A')), 0x8001);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('A')), 0x8000);
}

TEST_F(Keyboard, WholeTableCanBeSavedAndRestored)
{
    keyboard_key_event(VK_SHIFT, true);
    BYTE saved[256];
    ASSERT_TRUE(GetKeyboardState(saved));
    EXPECT_EQ(saved[VK_SHIFT] & 0x80, 0x80);

    BYTE faked[256] = {};
    // The table is replaced as a whole, so Shift, absent here, must come up too.
    faked[VK_CONTROL] = 0x80;
    ASSERT_TRUE(SetKeyboardState(faked));
    EXPECT_TRUE(down(VK_CONTROL));
    EXPECT_FALSE(down(VK_SHIFT));

    SetKeyboardState(saved);
    EXPECT_TRUE(down(VK_SHIFT));
    EXPECT_FALSE(down(VK_CONTROL));
    EXPECT_FALSE(GetKeyboardState(nullptr));
}
