#include "transport/comm_port_table.h"

#include <new>
#include <utility>
#include <vector>

#include "transport/output_channel.h"

namespace transport {
namespace {

struct Entry {
  int port_id = kNoPort;                 // kNoPort when free
  std::unique_ptr<comm::Device> device;  // null when no port is open
};

struct SlotPair {
  Entry com;
  Entry lpt;
};

std::vector<SlotPair>& Table() {
  static std::vector<SlotPair> table;
  return table;
}

// The entry of a port id in a table of at least its slot, or null.
Entry* EntryOf(int port_id) {
  if (port_id < 0) return nullptr;
  const bool lpt = port_id >= kFirstLptPortId;
  const std::size_t slot = static_cast<std::size_t>(lpt ? port_id - kFirstLptPortId : port_id);
  std::vector<SlotPair>& table = Table();
  if (slot >= table.size()) return nullptr;
  return lpt ? &table[slot].lpt : &table[slot].com;
}

}  // namespace

comm::Device* FindCommPort(int port_id) {
  Entry* entry = EntryOf(port_id);
  if (entry == nullptr || entry->port_id != port_id) return nullptr;
  return entry->device.get();
}

bool EnterCommPort(int port_id, std::unique_ptr<comm::Device> device) {
  if (port_id < 0 || device == nullptr) return false;
  const bool lpt = port_id >= kFirstLptPortId;
  const std::size_t slot = static_cast<std::size_t>(lpt ? port_id - kFirstLptPortId : port_id);
  std::vector<SlotPair>& table = Table();
  if (slot >= table.size()) {
    try {
      table.resize(slot + 1);
    } catch (const std::bad_alloc&) {
      return false;  // device goes out of scope: the port is closed again
    }
  }
  Entry& entry = lpt ? table[slot].lpt : table[slot].com;
  if (entry.device != nullptr) return false;
  entry.port_id = port_id;
  entry.device = std::move(device);
  return true;
}

std::unique_ptr<comm::Device> RemoveCommPort(int port_id) {
  Entry* entry = EntryOf(port_id);
  if (entry == nullptr || entry->port_id != port_id) return nullptr;
  entry->port_id = kNoPort;
  return std::move(entry->device);
}

int CommPortSlotCount() { return static_cast<int>(Table().size()); }

}  // namespace transport
