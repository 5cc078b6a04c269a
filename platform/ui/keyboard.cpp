/*
 * Turns virtual key codes into US-layout characters, by arithmetic for letters and the numeric pad
 * and by tables for shifted digits and the remaining keys. CharacterOfKey takes Shift as an
 * argument and does not read the flag kept here. TranslateMessage joins the two by passing it
 * ShiftHeld().
 */
#include "platform/ui/keyboard.h"

#include "platform/ui/win_constants.h"

namespace ui {
namespace {

bool g_shift = false;

struct KeyCharacters {
  unsigned vk;
  char plain, shifted;
};

// The keys whose characters are not their own codes.
constexpr KeyCharacters kKeys[] = {
    {VK_BACK, '\b', '\b'},     {VK_TAB, '\t', '\t'},          {VK_RETURN, '\r', '\r'},
    {VK_ESCAPE, 0x1B, 0x1B},   {VK_SPACE, ' ', ' '},          {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},       {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},     {VK_OEM_1, ';', ':'},          {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'},  {VK_OEM_MINUS, '-', '_'},      {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},          {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},          {VK_OEM_7, '\'', '"'},
};

// Indexed by the digit, so the character of '0' comes first: '2' has index 2 and gives '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

unsigned CharacterOfKey(unsigned vk, bool shift) {
  // Letter key codes are the capitals themselves: 'C' (67) without Shift gives 67 - 65 + 97 = 99,
  // which is 'c'.
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return shift ? static_cast<unsigned char>(kShiftedDigits[vk - '0']) : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  for (const KeyCharacters& k : kKeys) {
    if (k.vk == vk) return static_cast<unsigned char>(shift ? k.shifted : k.plain);
  }
  return 0;
}

void SetShiftHeld(bool held) { g_shift = held; }
bool ShiftHeld() { return g_shift; }

}  // namespace ui
