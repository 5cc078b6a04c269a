/*
 * Moves tools between their structures and numbered text items in the host's document. Writing and
 * reading go through callbacks that receive the caller's context, and both use the same item
 * order. A ToolDef is a ToolData followed by two more items, so its functions call the ToolData
 * ones first. Success returns the next free item number, which lets calls be chained.
 */
#include "routing/tool_serializers.h"

#include <cstring>
#include <limits>
#include <string>

#include "routing/tool_text.h"

namespace {

// One item from the reader into buffer (kToolItemBytes + 1 bytes). False
// when the reader filled the whole buffer: the item was cut there.
bool ReadItem(ToolItemReader reader, void* context, int item, char* buffer) {
  // A reader that writes nothing leaves an empty string, which then fails the number count.
  std::memset(buffer, 0, kToolItemBytes + 1);
  reader(context, item, buffer, kToolItemBytes);
  buffer[kToolItemBytes] = '\0';
  // A text of 199 characters plus its terminator fills the 200 bytes and may have been cut, so 198
  // is the longest accepted.
  return std::strlen(buffer) < static_cast<std::size_t>(kToolItemBytes - 1);
}

// Type 0 passes here, though ReadToolNumbers refuses it, so a cleared tool can be written and read
// back.
bool UsableType(long type) { return type == 0 || (type >= kToolFirstType && type <= kToolLastType); }

bool ReadIdentity(const char* text, ToolData* tool) {
  long v[3] = {};
  // The limits make the cast to int32_t lossless where long has 64 bits.
  if (ScanIntegers(text, v, 3, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()) < 3) {
    return false;
  }
  if (!UsableType(v[1]) || v[2] < 0 || v[2] > kMaxTurret) return false;
  tool->Id = static_cast<int32_t>(v[0]);
  tool->Type = static_cast<int16_t>(v[1]);
  tool->Turret = static_cast<int16_t>(v[2]);
  return true;
}

bool ReadDimensions(const char* text, ToolData* tool) {
  float v[4] = {};
  if (ScanReals(text, v, 4) < 4) return false;
  for (float x : v) {
    // Zero is accepted for all four, D1 included, unlike in a library entry.
    if (x < 0.0f) return false;
  }
  tool->D1 = v[0];
  tool->H1 = v[1];
  tool->D2 = v[2];
  tool->H2 = v[3];
  return true;
}

}  // namespace

int TES_API SerializeToolData(const ToolData* tool, ToolItemWriter writer, int k, void* context) {
  if (tool == nullptr || writer == nullptr) return -1;
  // The string is a temporary: the writer has to copy the text before it returns.
  writer(context, k, ToolIdentityItem(*tool).c_str());
  writer(context, k + 1, ToolDimensionsItem(*tool).c_str());
  return k + 2;
}

int TES_API SerializeToolDef(const ToolDef* def, ToolItemWriter writer, int k, void* context) {
  if (def == nullptr || writer == nullptr) return -1;
  SerializeToolData(&def->tool, writer, k, context);
  const float job[4] = {def->DepthPerPass, def->Aux1, def->Aux2, def->Aux3};
  writer(context, k + 2, RealsItem(job, 4).c_str());
  writer(context, k + 3, RealsItem(&def->Depth, 1).c_str());
  return k + 4;
}

int TES_API DeserializeToolData(ToolData* tool, ToolItemReader reader, int k, void* context) {
  if (tool == nullptr || reader == nullptr) return -1;
  char item[kToolItemBytes + 1];
  // Filled first and copied only when both items are good, so a failure leaves the caller's tool
  // unchanged.
  ToolData read{};
  if (!ReadItem(reader, context, k, item) || !ReadIdentity(item, &read)) return -1;
  if (!ReadItem(reader, context, k + 1, item) || !ReadDimensions(item, &read)) return -1;
  *tool = read;
  return k + 2;
}

int TES_API DeserializeToolDef(ToolDef* def, ToolItemReader reader, int k, void* context) {
  if (def == nullptr || reader == nullptr) return -1;
  // Unlike DeserializeToolData, a failure here does change def: it is left cleared or partly
  // filled.
  std::memset(def, 0, sizeof *def);
  if (DeserializeToolData(&def->tool, reader, k, context) < 0) return -1;
  char item[kToolItemBytes + 1];
  float job[4] = {};
  if (!ReadItem(reader, context, k + 2, item) || ScanReals(item, job, 4) < 4) return -1;
  def->DepthPerPass = job[0];
  def->Aux1 = job[1];
  def->Aux2 = job[2];
  def->Aux3 = job[3];
  if (!ReadItem(reader, context, k + 3, item)) return -1;
  float depth = 0.0f;
  // A missing or unreadable number leaves Depth at 0, but an item that fills the buffer has
  // already failed above.
  if (ScanReals(item, &depth, 1) == 1) def->Depth = depth;
  return k + 4;
}
