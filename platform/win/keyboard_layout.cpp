// The United States keyboard layout.
#include "platform/win/keyboard_layout.h"

#include <array>

namespace {

// One key of the layout. A zero character means that the table itself supplies none; letters carry
// zeros because the functions below compute theirs from the key code.
struct Key {
    int vk;
    UINT scan;
    wchar_t plain;
    wchar_t shifted;
};

// Only the generic Shift, Ctrl and Alt codes are listed, so a sided code such as VK_LSHIFT finds
// no entry. The number pad digits are missing as well and get their characters in ToUnicode.
const Key keys[] = {
    {VK_ESCAPE, 1, 27, 27},     {'1', 2, L'1', L'!'},       {'2', 3, L'2', L'@'},      {'3', 4, L'3', L'#'},
    {'4', 5, L'4', L'$'},       {'5', 6, L'5', L'%'},       {'6', 7, L'6', L'^'},      {'7', 8, L'7', L'&'},
    {'8', 9, L'8', L'*'},       {'9', 10, L'9', L'('},      {'0', 11, L'0', L')'},     {VK_OEM_MINUS, 12, L'-', L'_'},
    {VK_OEM_PLUS, 13, L'=', L'+'}, {VK_BACK, 14, 8, 8},     {VK_TAB, 15, 9, 9},        {'Q', 16, 0, 0},
    {'W', 17, 0, 0},            {'E', 18, 0, 0},            {'R', 19, 0, 0},           {'T', 20, 0, 0},
    {'Y', 21, 0, 0},            {'U', 22, 0, 0},            {'I', 23, 0, 0},           {'O', 24, 0, 0},
    {'P', 25, 0, 0},            {VK_OEM_4, 26, L'[', L'{'}, {VK_OEM_6, 27, L']', L'}'}, {VK_RETURN, 28, 13, 13},
    {VK_CONTROL, 29, 0, 0},     {'A', 30, 0, 0},            {'S', 31, 0, 0},           {'D', 32, 0, 0},
    {'F', 33, 0, 0},            {'G', 34, 0, 0},            {'H', 35, 0, 0},           {'J', 36, 0, 0},
    {'K', 37, 0, 0},            {'L', 38, 0, 0},            {VK_OEM_1, 39, L';', L':'}, {VK_OEM_7, 40, L'\'', L'"'},
    {VK_OEM_3, 41, L'`', L'~'}, {VK_SHIFT, 42, 0, 0},       {VK_OEM_5, 43, L'\\', L'|'}, {'Z', 44, 0, 0},
    {'X', 45, 0, 0},            {'C', 46, 0, 0},            {'V', 47, 0, 0},           {'B', 48, 0, 0},
    {'N', 49, 0, 0},            {'M', 50, 0, 0},            {VK_OEM_COMMA, 51, L',', L'<'}, {VK_OEM_PERIOD, 52, L'.', L'>'},
    {VK_OEM_2, 53, L'/', L'?'}, {VK_MULTIPLY, 55, L'*', L'*'}, {VK_MENU, 56, 0, 0},    {VK_SPACE, 57, L' ', L' '},
    {VK_CAPITAL, 58, 0, 0},     {VK_F1, 59, 0, 0},          {VK_F2, 60, 0, 0},         {VK_F3, 61, 0, 0},
    {VK_F4, 62, 0, 0},          {VK_F5, 63, 0, 0},          {VK_F6, 64, 0, 0},         {VK_F7, 65, 0, 0},
    {VK_F8, 66, 0, 0},          {VK_F9, 67, 0, 0},          {VK_F10, 68, 0, 0},        {VK_NUMLOCK, 69, 0, 0},
    {VK_SCROLL, 70, 0, 0},      {VK_HOME, 71, 0, 0},        {VK_UP, 72, 0, 0},         {VK_PRIOR, 73, 0, 0},
    {VK_SUBTRACT, 74, L'-', L'-'}, {VK_LEFT, 75, 0, 0},     {VK_RIGHT, 77, 0, 0},      {VK_ADD, 78, L'+', L'+'},
    {VK_END, 79, 0, 0},         {VK_DOWN, 80, 0, 0},        {VK_NEXT, 81, 0, 0},       {VK_INSERT, 82, 0, 0},
    {VK_DELETE, 83, 0, 0},      {VK_F11, 87, 0, 0},         {VK_F12, 88, 0, 0},
};

// The pointer leads into the constant table and stays valid for the whole run; null means the key
// is not listed.
const Key* find_vk(UINT vk)
{
    for (const Key& k : keys)
        if (static_cast<UINT>(k.vk) == vk)
            return &k;
    return nullptr;
}

} // namespace

UINT MapVirtualKeyW(UINT code, UINT map_type)
{
    switch (map_type) {
    case MAPVK_VK_TO_VSC:
        if (const Key* k = find_vk(code))
            return k->scan;
        return 0;
    case MAPVK_VSC_TO_VK:
        // Searches the same table the other way round, so scan code 30 gives 'A'.
        for (const Key& k : keys)
            if (k.scan == code)
                return static_cast<UINT>(k.vk);
        return 0;
    case MAPVK_VK_TO_CHAR:
        // Letters must be caught before the lookup, whose entries hold zero for them. The answer
        // is the upper-case letter, whereas ToUnicode gives lower case without Shift.
        if (code >= 'A' && code <= 'Z')
            return code;
        if (const Key* k = find_vk(code))
            return k->plain;
        return 0;
    default: return 0;
    }
}

// Writes at most one character and no terminating zero, so a buffer of size 1 is enough. The
// result is 1, or 0 with the buffer untouched.
int ToUnicode(UINT vk, UINT, const BYTE* state, wchar_t* buffer, int size, UINT)
{
    if (!buffer || size < 1)
        return 0;
    // A null state counts as no modifier held.
    auto down = [state](int key) { return state && (state[key] & 0x80) != 0; };
    bool shift = down(VK_SHIFT);
    bool ctrl = down(VK_CONTROL);
    bool alt = down(VK_MENU);
    // Caps Lock acts through its toggle bit, not through being held down.
    bool caps = state && (state[VK_CAPITAL] & 0x01) != 0;
    wchar_t c = 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl alone turns a letter into its control code, so Ctrl+C gives 3. With Alt held too,
        // the letter is typed normally. Shift and Caps Lock cancel each other out, which is why
        // they are compared for inequality below.
        if (ctrl && !alt)
            c = static_cast<wchar_t>(vk - 'A' + 1);
        else
            c = static_cast<wchar_t>((shift != caps) ? vk : vk - 'A' + 'a');
    } else if (const Key* k = find_vk(vk)) {
        // Of the listed keys, just these four have a character with Ctrl; for the others c stays
        // zero and nothing is typed.
        if (ctrl && !alt) {
            if (vk == VK_BACK)
                c = 127;
            else if (vk == VK_RETURN)
                c = L'\n';
            else if (vk == VK_OEM_4 || vk == VK_ESCAPE)
                c = 27;
        } else {
            // Caps Lock is left out here because it affects letters only: with it on, the 1 key
            // still types 1.
            c = shift ? k->shifted : k->plain;
        }
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        // Typed whatever the modifiers are: VK_NUMPAD0 + 5 gives '5'.
        c = static_cast<wchar_t>(L'0' + (vk - VK_NUMPAD0));
    }
    if (!c)
        return 0;
    buffer[0] = c;
    return 1;
}

int ToAscii(UINT vk, UINT scan, const BYTE* state, WORD* chars, UINT flags)
{
    wchar_t buf[2] = {};
    int n = ToUnicode(vk, scan, state, buf, 2, flags);
    // A character that does not fit in 8 bits is reported as none. The output word is set to zero
    // in that case, so the caller never reads a stale value.
    if (chars)
        *chars = n > 0 && buf[0] < 256 ? static_cast<WORD>(buf[0]) : 0;
    return n > 0 && buf[0] < 256 ? n : 0;
}
