// The SETUPDLG dialog template (Plotter Setup) and the port location names
// (string resources 1..8: COM1..COM4, LPT1, LPT2, File, Windows Drv).
#pragma once

namespace resources {

inline constexpr const char* kSetupTemplate = "SETUPDLG";

inline constexpr int kSetupPageLength = 303;
inline constexpr int kSetupPageWidth = 304;
inline constexpr int kSetupEndNextDrawing = 307;
inline constexpr int kSetupEndOrigin = 308;
inline constexpr int kSetupMoveControl = 309;
inline constexpr int kSetupDeviceList = 310;
inline constexpr int kSetupSelectedDriver = 311;
inline constexpr int kSetupLengthSpin = 313;
inline constexpr int kSetupWidthSpin = 314;
inline constexpr int kSetupPort = 315;
inline constexpr int kSetupNotes = 318;
inline constexpr int kSetupSpool = 320;
inline constexpr int kSetupGetPageSize = 321;
inline constexpr int kSetupEdit = 322;
inline constexpr int kSetupPlotterId = 323;
inline constexpr int kSetupSetPath = 324;
inline constexpr int kSetupRemoteSpool = 325;
inline constexpr int kSetupDos = 328;
inline constexpr int kSetupOriginUpperLeft = 534;
inline constexpr int kSetupOriginCenter = 535;
inline constexpr int kSetupOriginLowerLeft = 536;
inline constexpr int kSetupPickerMode = 1043;  // 1043..1045, a device template only
inline constexpr int kSetupSendOptions = 1077;
inline constexpr int kSetupSendDwell = 1073;
inline constexpr int kSetupSendPlunge = 1074;
inline constexpr int kSetupSendFeed = 1075;
inline constexpr int kSetupSendSpindle = 1076;
inline constexpr int kSetupSendTurret = 1078;
inline constexpr int kSetupSendThickness = 1082;
inline constexpr int kSetupDepth = 1079;
inline constexpr int kSetupDepthSpin = 1080;
inline constexpr int kSetupDepthLabel = 1081;
inline constexpr int kSetupPicker = 1191;  // 1191..1199, a device template only

// String resources of the port locations: port index n is string n + 1.
inline constexpr int kPortNameFirst = 1;
inline constexpr int kPortNames = 8;

}  // namespace resources
