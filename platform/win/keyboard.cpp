/*
 * Tracks the keyboard in two parallel tables, one with the state byte of each key and one marking
 * presses not yet asked about. Key events write both, and the query functions read them; the
 * asynchronous query also clears the mark it reports. Nothing is locked, so all calls belong on
 * one thread.
 */
#include "platform/win/keyboard.h"

#include <cstring>

namespace {

constexpr BYTE key_down = 0x80;
constexpr BYTE key_toggled = 0x01;

BYTE key_states[256];
bool pressed_since_query[256];

bool valid(int virtual_key) { return virtual_key >= 0 && virtual_key < 256; }

// The modifiers with a key on each side.
struct Sided_Key {
    int generic;
    int left;
    int right;
};

const Sided_Key sided_keys[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
    {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
    {VK_MENU, VK_LMENU, VK_RMENU},
};

// The index must already be valid. Only a change from up to down toggles the key and marks a
// press, so auto-repeat has no effect: down, down, up, down gives 0x81, 0x81, 0x01, 0x80.
void set_key(int virtual_key, bool down)
{
    BYTE& state = key_states[virtual_key];
    if (down && !(state & key_down)) {
        state ^= key_toggled;
        pressed_since_query[virtual_key] = true;
    }
    state = static_cast<BYTE>(down ? (state | key_down) : (state & ~key_down));
}

} // namespace

SHORT GetKeyState(int virtual_key)
{
    if (!valid(virtual_key))
        return 0;
    BYTE state = key_states[virtual_key];
    return static_cast<SHORT>(((state & key_down) ? 0x8000 : 0) | (state & key_toggled));
}

SHORT GetAsyncKeyState(int virtual_key)
{
    if (!valid(virtual_key))
        return 0;
    bool pressed = pressed_since_query[virtual_key];
    pressed_since_query[virtual_key] = false;
    return static_cast<SHORT>(((key_states[virtual_key] & key_down) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

BOOL GetKeyboardState(BYTE* state)
{
    if (!state)
        return FALSE;
    std::memcpy(state, key_states, sizeof key_states);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state)
{
    if (!state)
        return FALSE;
    // Press marks are left alone, so a key set down here does not count as pressed for
    // GetAsyncKeyState.
    std::memcpy(key_states, state, sizeof key_states);
    return TRUE;
}

void keyboard_key_event(int virtual_key, bool down)
{
    if (!valid(virtual_key))
        return;
    // The side key is stored first because the generic state is worked out from both sides:
    // releasing left Shift while right Shift is held keeps VK_SHIFT down.
    set_key(virtual_key, down);
    for (const Sided_Key& key : sided_keys) {
        // The generic key is down while either side is.
        if (virtual_key == key.left || virtual_key == key.right)
            set_key(key.generic, ((key_states[key.left] | key_states[key.right]) & key_down) != 0);
    }
}

void keyboard_reset()
{
    std::memset(key_states, 0, sizeof key_states);
    std::memset(pressed_since_query, 0, sizeof pressed_since_query);
}
