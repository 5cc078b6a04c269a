// The host's polyline record that flatten_polyarc turns into points: one
// polyline of vertices, each with the bulge of the arc towards the next
// vertex. Field order as the host defines it, pointers of native width.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
// One vertex (36 bytes).
struct PolyarcVertex {
  double X;       // cm
  double Y;       // cm
  double Zero;    // 0
  double Bulge;   // towards the next vertex; 0 for a straight segment
  int32_t Flags;  // bit 0 clear
};
#pragma pack(pop)
static_assert(sizeof(PolyarcVertex) == 36);
static_assert(offsetof(PolyarcVertex, Bulge) == 24);
static_assert(offsetof(PolyarcVertex, Flags) == 32);

struct PolyarcVertexList {
  int32_t Count;              // vertices
  int32_t reserved[3];        // 0
  PolyarcVertex* Vertices;    // offset 16
};
static_assert(offsetof(PolyarcVertexList, Vertices) == 16);

struct PolyarcRecord {
  double One0;                 // 1.0
  unsigned char reserved0[16];
  double One24;                // 1.0
  unsigned char reserved1[16];
  int32_t One48;               // 1
  unsigned char reserved2[60];
  PolyarcVertexList* List;     // offset 112
};
static_assert(offsetof(PolyarcRecord, One24) == 24);
static_assert(offsetof(PolyarcRecord, One48) == 48);
static_assert(offsetof(PolyarcRecord, List) == 112);
