// Bitmap resources and loaded bitmaps: finding a module's bitmap by name or
// number, replacing colours by the system's (CreateMappedBitmap), drawing
// one into a window (the paint log), and the library's own pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/drawing.h"
#include "platform/ui/system_colours.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/bitmap_resource.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_dialogs.h"
#include "resources/picker_bitmaps.h"
#include "support/test_dialogs.h"

namespace {

// A module of its own for this test's bitmaps.
int g_module = 0;
HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(&g_module); }

// One row of colours that a mapping meets: the three greys of the picker,
// the toolbar's face stand-in, and colours close to them that stay.
const uint32_t kRow[] = {resources::kPickerFace, resources::kPickerShadow, resources::kPickerHighlight,
                         resources::kNcToolbarFaceColour, 0xC5C0C4, 0x000000, 0xFFFFFF, 0x008080};

resources::Bitmap DrawRow() {
  resources::Bitmap b(static_cast<int>(std::size(kRow)), 2, 0);
  for (int x = 0; x < b.width; ++x) b.Set(x, 0, kRow[x]), b.Set(x, 1, kRow[x]);
  return b;
}

resources::Bitmap DrawNothing() { return resources::Bitmap{}; }

const bool kRegistered = resources::RegisterBitmap(Module(), "#901", DrawRow) &&
                         resources::RegisterBitmap(Module(), "Arrows", DrawRow) &&
                         resources::RegisterBitmap(Module(), "#902", DrawNothing);

TEST(BitmapResources, AreFoundByModuleAndNameOrNumber) {
  ASSERT_TRUE(kRegistered);
  const resources::Bitmap* by_number = resources::FindBitmap(Module(), MAKEINTRESOURCE(901));
  ASSERT_NE(by_number, nullptr);
  EXPECT_EQ(resources::FindBitmap(Module(), "#901"), by_number);
  EXPECT_EQ(by_number->width, static_cast<int>(std::size(kRow)));
  EXPECT_EQ(by_number->height, 2);
  EXPECT_NE(resources::FindBitmap(Module(), "ARROWS"), nullptr);
  EXPECT_EQ(resources::FindBitmap(Module(), "#903"), nullptr);
  EXPECT_EQ(resources::FindBitmap(Module(), "#902"), nullptr);  // drew nothing
  EXPECT_EQ(resources::FindBitmap(nullptr, "#901"), nullptr);
  EXPECT_EQ(resources::FindBitmap(resources::LibraryInstance(), "#901"), nullptr);
  EXPECT_FALSE(resources::RegisterBitmap(Module(), "arrows", DrawNothing));  // the name is taken
  EXPECT_EQ(resources::FindBitmap(Module(), "Arrows")->width, static_cast<int>(std::size(kRow)));
}

TEST(MappedBitmaps, MappedColoursBecomeTheSystemsAndOthersStay) {
  ASSERT_TRUE(kRegistered);
  const uint32_t face = ui::GetSysColor(COLOR_BTNFACE), dark = ui::GetSysColor(COLOR_3DDKSHADOW),
                 light = ui::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORMAP picker[] = {{resources::kPickerFace, face}, {resources::kPickerShadow, dark},
                             {resources::kPickerHighlight, light}};
  const COLORMAP toolbar[] = {{resources::kNcToolbarFaceColour, face}};
  struct Case {
    const char* what;
    const COLORMAP* maps;
    int count;
    std::vector<uint32_t> row;  // kRow afterwards
  } cases[] = {
      {"the picker's greys", picker, 3, {face, dark, light, 0x808000, 0xC5C0C4, 0x000000, 0xFFFFFF, 0x008080}},
      {"the toolbar's face", toolbar, 1,
       {0xC5C0C3, 0x808080, 0xD5D5D5, face, 0xC5C0C4, 0x000000, 0xFFFFFF, 0x008080}},
      {"no maps", nullptr, 0, {0xC5C0C3, 0x808080, 0xD5D5D5, 0x808000, 0xC5C0C4, 0x000000, 0xFFFFFF, 0x008080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HBITMAP bitmap = ui::CreateMappedBitmap(Module(), 901, 0, c.maps, c.count);
    ASSERT_NE(bitmap, nullptr);
    const resources::Bitmap* pixels = ui::BitmapPixels(bitmap);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 2; ++y) {
      std::vector<uint32_t> row;
      for (int x = 0; x < pixels->width; ++x) row.push_back(pixels->At(x, y));
      EXPECT_EQ(row, c.row) << "row " << y;
    }
    EXPECT_TRUE(ui::DeleteObject(bitmap));
    EXPECT_EQ(ui::BitmapPixels(bitmap), nullptr);
    EXPECT_FALSE(ui::DeleteObject(bitmap));
  }
  // The resource itself keeps its colours.
  EXPECT_EQ(resources::FindBitmap(Module(), "#901")->At(0, 0), resources::kPickerFace);
  EXPECT_EQ(ui::CreateMappedBitmap(Module(), 903, 0, picker, 3), nullptr);
}

TEST(SystemColours, HeadlessTheyAreTheClassicSchemes) {
  struct Case {
    int index;
    uint32_t colour;
  } cases[] = {{COLOR_BTNFACE, ui::RGB(192, 192, 192)}, {COLOR_BTNSHADOW, ui::RGB(128, 128, 128)},
               {COLOR_3DDKSHADOW, ui::RGB(0, 0, 0)},     {COLOR_BTNHIGHLIGHT, ui::RGB(255, 255, 255)},
               {COLOR_WINDOW, ui::RGB(255, 255, 255)},   {COLOR_BTNTEXT, 0},
               {999, 0}};
  for (const Case& c : cases) EXPECT_EQ(ui::GetSysColor(c.index), c.colour) << c.index;
}

class BitmapDrawing : public testdlg::Fixture {};

TEST_F(BitmapDrawing, ThePaintLogNamesTheBitmapAndWhereItGoes) {
  ASSERT_TRUE(kRegistered);
  HWND view = ui::CreateTopLevelWindow("TesmiraView", "Drawing");
  HDC dc = ui::GetDC(view);
  HBITMAP arrows = ui::LoadBitmap(Module(), "arrows");
  HBITMAP row = ui::CreateMappedBitmap(Module(), 901, 0, nullptr, 0);
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(ui::StretchBitmap(dc, arrows, RECT{1, 2, 41, 12}));
  EXPECT_TRUE(ui::StretchBitmap(dc, row, RECT{0, 0, 18, 19}));
  EXPECT_TRUE(ui::DrawBitmap(dc, 3, 4, "#901"));    // a top-level window has no module: logged all the same
  EXPECT_TRUE(ui::DrawIcon(dc, 5, 6, "DIR0"));
  ui::DeleteObject(arrows);
  EXPECT_FALSE(ui::StretchBitmap(dc, arrows, RECT{0, 0, 1, 1}));  // released
  EXPECT_FALSE(ui::StretchBitmap(nullptr, row, RECT{0, 0, 1, 1}));
  ui::ReleaseDC(view, dc);
  ui::DeleteObject(row);
  EXPECT_EQ(ui::PaintLog(view), (std::vector<std::string>{"bitmap ARROWS in 1,2,41,12", "bitmap #901 in 0,0,18,19",
                                                          "bitmap #901 at 3,4", "icon DIR0 at 5,6"}));
}

// The library's own pictures: the Output Control window's strip of nine
// images on the face stand-in, and the position picker's plain and
// highlighted pictures in the three greys.
TEST(LibraryBitmaps, TheToolbarStripHoldsNineDistinctImagesOnItsFaceColour) {
  const resources::Bitmap* strip = resources::FindBitmap(resources::LibraryInstance(), MAKEINTRESOURCE(resources::kNcToolbarBitmap));
  ASSERT_NE(strip, nullptr);
  const int size = resources::kNcToolbarImageSize;
  ASSERT_EQ(strip->width, size * resources::kNcToolbarImageCount);
  ASSERT_EQ(strip->height, size);
  std::set<std::vector<uint32_t>> images;
  for (int i = 0; i < resources::kNcToolbarImageCount; ++i) {
    SCOPED_TRACE(resources::kNcToolbarImages[i]);
    std::vector<uint32_t> image;
    int face = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        image.push_back(strip->At(i * size + x, y));
        face += strip->At(i * size + x, y) == resources::kNcToolbarFaceColour;
      }
    }
    EXPECT_EQ(strip->At(i * size, 0), resources::kNcToolbarFaceColour);  // the corners are background
    EXPECT_EQ(strip->At(i * size + size - 1, size - 1), resources::kNcToolbarFaceColour);
    EXPECT_GT(face, size * size / 3);
    EXPECT_LT(face, size * size - 20);  // and something is drawn on it
    images.insert(image);
  }
  EXPECT_EQ(images.size(), static_cast<std::size_t>(resources::kNcToolbarImageCount));
}

TEST(LibraryBitmaps, ThePickerHasAPlainAndAHighlightedPictureOfEachPosition) {
  std::set<std::vector<uint32_t>> pictures;
  for (unsigned id = 342; id <= 359; ++id) {
    SCOPED_TRACE(id);
    const resources::Bitmap* b = resources::FindBitmap(resources::LibraryInstance(), MAKEINTRESOURCE(id));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, resources::kPickerPictureSize);
    EXPECT_EQ(b->height, resources::kPickerPictureSize);
    std::set<uint32_t> colours(b->pixels.begin(), b->pixels.end());
    EXPECT_EQ(colours.count(resources::kPickerFace), 1u);
    EXPECT_EQ(colours.count(resources::kPickerShadow), 1u);
    EXPECT_EQ(colours.count(resources::kPickerHighlight), 1u);
    EXPECT_EQ(colours.count(ui::RGB(0, 0, 128)), id >= 351 ? 1u : 0u);  // the highlighted cell
    pictures.insert(b->pixels);
  }
  EXPECT_EQ(pictures.size(), 18u);
}

}  // namespace

// The routing dialogs' icons: the two cutting directions and the six fill
// styles, each its own picture with a tool path drawn on the window colour.
TEST(LibraryBitmaps, TheRoutingIconsShowEachDirectionAndFillStyle) {
  std::set<std::vector<uint32_t>> pictures;
  for (const char* name : {"DIR0", "DIR1", "FILL1", "FILL2", "FILL3", "FILL4", "FILL5", "FILL6"}) {
    SCOPED_TRACE(name);
    const resources::Bitmap* b = resources::FindBitmap(resources::LibraryInstance(), name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 32);
    EXPECT_EQ(b->height, 32);
    EXPECT_EQ(b->At(0, 31), ui::RGB(255, 255, 255));
    std::size_t path = static_cast<std::size_t>(std::count(b->pixels.begin(), b->pixels.end(), ui::RGB(0, 0, 128)));
    EXPECT_GT(path, 40u);
    pictures.insert(b->pixels);
  }
  EXPECT_EQ(pictures.size(), 8u);
}

intptr_t QuietProc(HWND, uint32_t message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

// The Tiling dialog's four icons: each picture control draws its own icon
// (the dialog is not asked), two tiles overlapping or spaced apart on a
// background that lets the dialog show through.
TEST(LibraryBitmaps, TheTilingDialogsIconControlsDrawTheirTiles) {
  HWND dialog = ui::CreateDialogParam(resources::LibraryInstance(), "TILING", nullptr, QuietProc, 0);
  ASSERT_NE(dialog, nullptr);
  ui::ShowWindow(dialog, SW_SHOW);
  ui::UpdateWindow(dialog);
  std::vector<std::string> drawn;
  for (HWND c : ui::ChildWindows(dialog)) {
    if (ui::ControlKindOf(c) != resources::ControlKind::Icon) continue;
    for (const std::string& line : ui::PaintLog(c)) drawn.push_back(line);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"icon #182 at 0,0", "icon #180 at 0,0", "icon #179 at 0,0", "icon #181 at 0,0"}));
  ui::DestroyWindow(dialog);
  const struct {
    unsigned id;
    uint32_t mark;  // the overlap's or the gap's colour
  } kIcons[] = {{182, ui::RGB(0, 0, 128)}, {180, ui::RGB(0, 0, 128)}, {179, ui::RGB(192, 0, 0)}, {181, ui::RGB(192, 0, 0)}};
  for (const auto& icon : kIcons) {
    SCOPED_TRACE(icon.id);
    const resources::Bitmap* b = resources::FindBitmap(resources::LibraryInstance(), MAKEINTRESOURCE(icon.id));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->At(0, 0), resources::kTransparentPixel);
    EXPECT_GT(std::count(b->pixels.begin(), b->pixels.end(), icon.mark), 20);
  }
}
