// The NC output manager's dialog templates and its toolbar bitmap: the NC
// list window (1850), the Output Control window (186), the Send Editor
// (202) and the Processing Commands window (203).
#pragma once

#include <cstdint>

namespace resources {

inline constexpr unsigned kNcListDialog = 1850;
inline constexpr unsigned kNcControlDialog = 186;
inline constexpr unsigned kNcSendEditorDialog = 202;
inline constexpr unsigned kNcProcessingDialog = 203;

inline constexpr int kNcCommandList = 1047;     // list box of 1850
inline constexpr int kNcToolbar = 101;          // toolbar of 186, created at run time
inline constexpr int kNcProcessingBar = 1062;   // progress bar of 203
inline constexpr int kNcSendMachine = 1058;     // radio buttons of 202
inline constexpr int kNcSendFile = 1059;
inline constexpr int kNcSendFromLine = 1060;    // check box of 202

// Bitmap 197: nine images of 24 x 24 pixels in one strip. The colour
// RGB(0, 128, 128) in it stands for the button face.
inline constexpr unsigned kNcToolbarBitmap = 197;
inline constexpr int kNcToolbarImageSize = 24;  // pixels
inline constexpr int kNcToolbarImageCount = 9;
inline constexpr uint32_t kNcToolbarFaceColour = 0x00808000;  // RGB(0, 128, 128) as 0x00BBGGRR
// The images in strip order.
inline constexpr const char* kNcToolbarImages[kNcToolbarImageCount] = {
    "go to beginning", "play", "fast forward", "pause", "step", "up arrow", "plus", "minus", "disk"};

}  // namespace resources
