#include "resources/tool_pictures.h"

#include <string>
#include <vector>

#include "platform/ui/drawing.h"

namespace resources {
namespace {

// Coordinates: the bit's axis at x 32, the shank at the top, the tip at y 72.
constexpr PicturePoint kEndMill[] = {{28, 4}, {36, 4}, {36, 30}, {44, 30}, {44, 72}, {20, 72}, {20, 30}, {28, 30}};
// The marks repeat the outline's coordinates by hand: D1 spans x 20 to 44, the body's width, and
// H1 spans y 30 to 72, the cutting height. A changed outline needs its marks changed as well.
constexpr PictureMark kEndMillMarks[] = {
    {"D1", {20, 76}, {44, 76}, {26, 77}},
    {"H1", {50, 30}, {50, 72}, {52, 48}},
};

constexpr PicturePoint kVBit[] = {{26, 4}, {38, 4}, {38, 40}, {44, 40}, {32, 72}, {20, 40}, {26, 40}};
// D1 stands above the shoulder at y 36, which leaves the room under the tip to the label of A at y
// 74.
constexpr PictureMark kVBitMarks[] = {
    {"D1", {20, 36}, {44, 36}, {4, 33}},
    {"H1", {50, 40}, {50, 72}, {52, 52}},
    {"A", {26, 62}, {38, 62}, {28, 74}},
};

constexpr PicturePoint kConical[] = {{26, 4}, {38, 4}, {38, 40}, {44, 40}, {35, 72}, {29, 72}, {20, 40}, {26, 40}};
constexpr PictureMark kConicalMarks[] = {
    {"D1", {20, 36}, {44, 36}, {4, 33}},
    {"H1", {50, 40}, {50, 72}, {52, 52}},
    {"D2", {29, 76}, {35, 76}, {26, 77}},
    {"A", {24, 60}, {40, 60}, {42, 60}},
};

constexpr PicturePoint kDoubleConical[] = {{26, 4},  {38, 4},  {38, 30}, {44, 30}, {38, 56},
                                           {32, 72}, {26, 56}, {20, 30}, {26, 30}};
// D2 and H2 both start from the bend in the flank at y 56, where the outline is 12 pixels wide (26
// to 38).
constexpr PictureMark kDoubleConicalMarks[] = {
    {"D1", {20, 26}, {44, 26}, {4, 23}},
    {"H1", {52, 30}, {52, 72}, {54, 40}},
    {"D2", {26, 56}, {38, 56}, {8, 53}},
    {"H2", {44, 56}, {44, 72}, {46, 62}},
};

// Seven points from (44, 60) to (20, 60) stand in for the half circle. Its height of 12 pixels,
// marked H2, is half the width of 24.
constexpr PicturePoint kRound[] = {{28, 4},  {36, 4},  {36, 30}, {44, 30}, {44, 60}, {42, 66}, {38, 70},
                                   {32, 72}, {26, 70}, {22, 66}, {20, 60}, {20, 30}, {28, 30}};
constexpr PictureMark kRoundMarks[] = {
    {"D1", {20, 76}, {44, 76}, {26, 77}},
    {"H1", {50, 30}, {50, 72}, {52, 44}},
    {"H2", {8, 60}, {8, 72}, {0, 62}},
};

constexpr PicturePoint kRoundBottom[] = {{26, 4},  {38, 4},  {38, 40}, {44, 40}, {35, 68},
                                         {32, 72}, {29, 68}, {20, 40}, {26, 40}};
constexpr PictureMark kRoundBottomMarks[] = {
    {"D1", {20, 36}, {44, 36}, {4, 33}},
    {"H1", {50, 40}, {50, 72}, {52, 52}},
    {"D2", {29, 76}, {35, 76}, {26, 77}},
    {"A", {24, 58}, {40, 58}, {42, 58}},
};

// TOOL16 is drawn with the kConical outline, so these marks have to follow any change made to that
// outline for TOOL12.
constexpr PictureMark kFlatBottomMarks[] = {
    {"D1", {20, 36}, {44, 36}, {4, 33}},
    {"H1", {50, 40}, {50, 72}, {52, 52}},
    {"D2", {29, 76}, {35, 76}, {26, 77}},
    {"A", {24, 60}, {40, 60}, {42, 60}},
};

// The engraver's bit is a half cone: one flank, the flat face on the axis.
constexpr PicturePoint kEngraver[] = {{26, 4}, {38, 4}, {38, 40}, {32, 40}, {32, 72}, {29, 72}, {20, 40}, {26, 40}};
// D2 spans 29 to 32, half of the conical tip's 6 pixels, because the flat face lies on the axis at
// x 32.
constexpr PictureMark kEngraverMarks[] = {
    {"D1", {20, 36}, {38, 36}, {4, 33}},
    {"H1", {44, 40}, {44, 72}, {46, 52}},
    {"D2", {29, 76}, {32, 76}, {24, 77}},
    {"A", {26, 60}, {32, 60}, {34, 60}},
};

constexpr ToolPicture kPictures[] = {
    {"TOOL10", kEndMill, kEndMillMarks},
    {"TOOL11", kVBit, kVBitMarks},
    {"TOOL12", kConical, kConicalMarks},
    {"TOOL13", kDoubleConical, kDoubleConicalMarks},
    {"TOOL14", kRound, kRoundMarks},
    {"TOOL15", kRoundBottom, kRoundBottomMarks},
    {"TOOL16", kConical, kFlatBottomMarks},
    {"TOOL17", kEngraver, kEngraverMarks},
};

// Compares without regard to case for the letters a to z only; neither pointer may be null.
bool SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  // The loop ends with the shorter name, so both must end here to match: "TOOL1" against "TOOL10"
  // compares the terminator with '0' and fails.
  return *a == *b;
}

POINT At(PicturePoint p, int x, int y) { return POINT{p.x + x, p.y + y}; }

}  // namespace

const ToolPicture* FindToolPicture(const char* name) {
  // SameName reads through its pointers at once, so null has to be turned away first.
  if (name == nullptr) return nullptr;
  for (const ToolPicture& p : kPictures) {
    if (SameName(p.name, name)) return &p;
  }
  return nullptr;
}

bool DrawToolPicture(HDC dc, const char* name, int x, int y, const RECT& clip) {
  const ToolPicture* picture = FindToolPicture(name);
  if (picture == nullptr || dc == nullptr) return false;
  if (!ui::DrawClip(dc, clip)) return false;
  std::vector<POINT> outline;
  for (const PicturePoint& p : picture->outline) outline.push_back(At(p, x, y));
  ui::DrawPolygon(dc, picture->name, outline);
  for (const PictureMark& m : picture->marks) {
    ui::DrawDimension(dc, At(m.from, x, y), At(m.to, x, y));
    RECT label{m.text.x + x, m.text.y + y, m.text.x + x + 16, m.text.y + y + 10};
    ui::DrawText(dc, m.label, label);
  }
  return true;
}

}  // namespace resources
