// TranslateMessage: a key that gives a character posts WM_CHAR with it to
// the window of the key; other keys and other messages post nothing.
#include <gtest/gtest.h>

#include "platform/ui/keyboard.h"
#include "support/test_dialogs.h"

namespace {

class Keyboard : public testdlg::Fixture {
 protected:
  void TearDown() override {
    // Shift is state kept outside the messages, so it is released here whatever the last case set;
    // the next test then starts with shift up.
    ui::SetShiftHeld(false);
    testdlg::Fixture::TearDown();
  }
};

TEST_F(Keyboard, CharacterKeysGiveTheirCharacterToTheSameWindow) {
  struct Case {
    unsigned vk;
    bool shift;
    unsigned character;  // 0: no WM_CHAR
  } cases[] = {
      {'A', false, 'a'},           {'A', true, 'A'},          {'Z', false, 'z'},
      {'0', false, '0'},           {'7', true, '&'},          {VK_SPACE, false, ' '},
      {VK_RETURN, false, '\r'},    {VK_ESCAPE, false, 0x1B},  {VK_BACK, false, '\b'},
      {VK_TAB, true, '\t'},        {VK_NUMPAD0 + 5, false, '5'}, {VK_DECIMAL, false, '.'},
      {VK_OEM_PERIOD, false, '.'}, {VK_OEM_MINUS, true, '_'}, {VK_OEM_2, false, '/'},
      {VK_LEFT, false, 0},         {VK_DOWN, false, 0},       {VK_DELETE, false, 0},
      {VK_SHIFT, true, 0},         {VK_F1, false, 0},
  };
  HWND window = ui::CreateTopLevelWindow("Keys", "keys");
  HWND other = ui::CreateTopLevelWindow("Other", "other");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    ui::SetShiftHeld(c.shift);
    // The message carries only the virtual key. Shift must therefore be set before
    // TranslateMessage: '7' gives '&' only because SetShiftHeld(true) came first.
    MSG key{window, WM_KEYDOWN, c.vk, 0x001C0001, 0, POINT{0, 0}};
    // True means a key message, not that a character was posted: VK_LEFT also answers true and
    // posts nothing.
    EXPECT_TRUE(ui::TranslateMessage(&key));
    MSG got{};
    // The null window takes a message for any window, and removing it leaves the queue empty for
    // the next case.
    bool posted = ui::PeekMessage(&got, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(posted, c.character != 0);
    if (!posted) continue;
    EXPECT_EQ(got.hwnd, window);
    EXPECT_EQ(got.message, WM_CHAR);
    EXPECT_EQ(got.wParam, c.character);
    EXPECT_EQ(got.lParam, 0x001C0001);
    // The one WM_CHAR is already removed, so anything found here would be a copy sent to the wrong
    // window.
    EXPECT_FALSE(ui::PeekMessage(&got, other, 0, 0, PM_REMOVE));
  }
}

TEST_F(Keyboard, OnlyKeyDownIsTranslated) {
  HWND window = ui::CreateTopLevelWindow("Keys", "keys");
  struct Case {
    uint32_t message;
    bool key;  // a key message: TranslateMessage answers true
  } cases[] = {{WM_KEYUP, true}, {WM_SYSKEYDOWN, true}, {WM_CHAR, false}, {WM_COMMAND, false}, {WM_TIMER, false}};
  for (const Case& c : cases) {
    MSG msg{window, c.message, 'A', 0, 0, POINT{0, 0}};
    EXPECT_EQ(ui::TranslateMessage(&msg), c.key) << c.message;
    // 'A' would give a character under WM_KEYDOWN, so the message kind alone decides;
    // WM_SYSKEYDOWN answers true and still queues nothing.
    EXPECT_EQ(ui::QueuedMessageCount(), 0) << c.message;
  }
  // A null message is answered with false.
  EXPECT_FALSE(ui::TranslateMessage(nullptr));
}

}  // namespace
