#include "generic/generic_config.h"

#include "generic/driver_blocks.h"

static_assert(sizeof(GenericConfig) == kGenericConfigBytes);

namespace {

// The member's name also becomes the ini key, so renaming a member changes the key that is read.
#define TES_SLOT(name) {TemplateId::name, #name, offsetof(GenericConfig, name), sizeof(GenericConfig::name)}
// Rows must stay in the order of TemplateId, because the id's number is the index.
const TemplateSlot kSlots[kTemplateCount] = {
    TES_SLOT(AbsMove),   TES_SLOT(RelMove),    TES_SLOT(PenUp),    TES_SLOT(PenDn),     TES_SLOT(MoveUp),
    TES_SLOT(MoveDn),    TES_SLOT(Feed),       TES_SLOT(Tile),     TES_SLOT(SetPen),    TES_SLOT(MoveZ),
    TES_SLOT(MoveZup),   TES_SLOT(Pause),      TES_SLOT(AbsArc),   TES_SLOT(RelArc),    TES_SLOT(ArcCW),
    TES_SLOT(ArcCCW),    TES_SLOT(EndJob),     TES_SLOT(StartJob), TES_SLOT(PreLine),   TES_SLOT(SetWindow),
    TES_SLOT(CurveMode), TES_SLOT(LineMode),   TES_SLOT(MoveToTile), TES_SLOT(Home),    TES_SLOT(Move3d),
    TES_SLOT(Mode3d),    TES_SLOT(Mode2d),     TES_SLOT(ToolInit), TES_SLOT(ToolEnd),   TES_SLOT(Term),
};
#undef TES_SLOT

}  // namespace

const TemplateSlot* TemplateSlots() { return kSlots; }

GenericConfig* Generic() { return static_cast<GenericConfig*>(GenericConfigBlock()); }

char* TemplateText(GenericConfig& config, TemplateId id) {
  return reinterpret_cast<char*>(&config) + kSlots[static_cast<int>(id)].offset;
}

std::size_t TemplateCapacity(TemplateId id) { return kSlots[static_cast<int>(id)].capacity; }

const char* LoadedTemplate(TemplateId id) {
  GenericConfig* config = Generic();
  return config != nullptr ? TemplateText(*config, id) : "";
}
