// The comm port table: the open ports of the comm layer by port id (COMn
// n-1, LPTn 128+n-1). One pair of entries (COM, LPT) per slot number (the id
// for COM, id-128 for LPT); the table grows to the highest slot opened and
// never shrinks.
#pragma once

#include <memory>

#include "platform/comm/comm_device.h"

namespace transport {

inline constexpr int kFirstLptPortId = 128;

// The open port of that id, null when it is not open.
comm::Device* FindCommPort(int port_id);

// Enters an opened port under its id. False when the id is negative, taken,
// or the table cannot grow (the port is then closed again).
bool EnterCommPort(int port_id, std::unique_ptr<comm::Device> device);

// Takes the port out of the table (null when it was not open).
std::unique_ptr<comm::Device> RemoveCommPort(int port_id);

// Pairs of entries the table holds now.
int CommPortSlotCount();

}  // namespace transport
