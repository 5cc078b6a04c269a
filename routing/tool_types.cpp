#include "routing/tool_types.h"

#include "platform/ui/resources/string_table.h"

namespace {

// The rows must follow the type codes in order and without gaps, because the lookup uses the code
// as an index and never compares the type field.
constexpr ToolTypeInfo kTypes[] = {
    {kToolEndMill, 1.27f, 1.27f, 0.0f, 0.0f, false},
    {kToolVBit, 1.27f, 0.635f, 0.0f, 90.0f, true},
    {kToolConical, 1.27f, 0.635f, 0.0f, 90.0f, true},
    {kToolDoubleConical, 1.27f, 0.635f, 0.635f, 0.3175f, false},
    {kToolRound, 1.27f, 2.54f, 0.0f, 0.1f, false},
    {kToolRoundBottom, 0.175f, 0.1516f, 0.02f, 60.0f, true},
    {kToolFlatBottom, 0.175f, 0.1516f, 0.02f, 60.0f, true},
    {kToolEngraver, 0.175f, 0.1516f, 0.02f, 60.0f, true},
};

constexpr resources::StringEntry kTypeNames[] = {
    {ToolTypeNameId(kToolEndMill), "(*v*)End Mill"},
    {ToolTypeNameId(kToolVBit), "(*v*)V-Bit"},
    {ToolTypeNameId(kToolConical), "(*v*)Conical"},
    {ToolTypeNameId(kToolDoubleConical), "(*v*)Double Conical"},
    {ToolTypeNameId(kToolRound), "(*v*)Round"},
    {ToolTypeNameId(kToolRoundBottom), "(*v*)Round Bottom"},
    {ToolTypeNameId(kToolFlatBottom), "(*v*)Flat Bottom"},
    {ToolTypeNameId(kToolEngraver), "(*v*)Engraver"},
};
const resources::StringTableRegistrar kTypeNamesRegistrar(kTypeNames);

}  // namespace

const ToolTypeInfo* FindToolType(int type) {
  if (type < kToolFirstType || type > kToolLastType) return nullptr;
  // With a first type of 10, type 12 gives index 2, the conical row.
  return &kTypes[type - kToolFirstType];
}

bool IsAngleType(int type) {
  const ToolTypeInfo* info = FindToolType(type);
  return info != nullptr && info->h2_is_angle;
}

// A null tool is ignored as well. Type itself is only read; the four dimensions are overwritten
// together.
void ApplyToolTypeDefaults(ToolData* tool) {
  const ToolTypeInfo* info = tool != nullptr ? FindToolType(tool->Type) : nullptr;
  if (info == nullptr) return;
  tool->D1 = info->d1;
  tool->H1 = info->h1;
  tool->D2 = info->d2;
  tool->H2 = info->h2;
}
