// What the Setup dialog's port list shows for each port location: the
// location's name and the machine's port behind it, "COM1 (/dev/ttyUSB0,
// usb-FTDI_FT232R_A1-if00-port0)" for a USB adapter found under
// /dev/serial/by-id, "LPT1 (/dev/lp0)", "Windows Drv (CUPS queue
// Tesmira_Output_Driver)". The device ini keeps the location's index.
#pragma once

#include <string>

inline constexpr const char* kSerialByIdDir = "/dev/serial/by-id";

// The label of port location index (0-3 COM1-COM4, 4-5 LPT1-LPT2, 6 file,
// 7 the printer device) whose own name is name, for the device selected;
// by_id_dir is where the system names its USB serial adapters.
std::string PortLabel(int index, const std::string& name, const std::string& by_id_dir = kSerialByIdDir);
