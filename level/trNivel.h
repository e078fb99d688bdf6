// The level record of a .tr4 file and its reader.
#ifndef ORVANEL_LEVEL_TRNIVEL_H
#define ORVANEL_LEVEL_TRNIVEL_H

#include <cstdint>
#include <cstdio>
#include <string>

#include <orvanel_build_config.h>

#include "Lector_Memoria.h"

// One room as read from the level data. Every array holds its records as stored.
struct trRoom {
  uint8_t Info[16];
  uint32_t NumDataWords;  // kept, never used to step over the room
  int16_t NumVertices;    // a count <= 0 reads no array and stays as read
  int16_t NumRectangles;
  int16_t NumTriangles;
  int16_t NumSprites;
  uint8_t* Vertices;    // 12 bytes each
  uint8_t* Rectangles;  // 10 bytes each
  uint8_t* Triangles;   // 8 bytes each
  uint8_t* Sprites;     // 4 bytes each
  uint16_t NumPortals;
  uint16_t NumZSectors;
  uint16_t NumXSectors;
  uint16_t NumLights;
  uint16_t NumStaticMeshes;
  uint16_t Flags;
  uint16_t Colour[2];  // the two 16-bit halves in file order
  uint16_t AlternateRoom;
  uint8_t* Portals;       // 32 bytes each
  uint8_t* Sectors;       // NumZSectors x NumXSectors x 8 bytes, always allocated
  uint8_t* Lights;        // 46 bytes each, packed
  uint8_t* StaticMeshes;  // 20 bytes each
  uint8_t WaterScheme;
  uint8_t Reverb;
  uint8_t AlternateGroup;
};

// 18 bytes in the file, read field by field; or, packed, the file's records as they are.
#if ORVANEL_MOVEABLE_PACKED
#pragma pack(push, 1)
#endif
struct trMoveable {
  uint32_t ObjectID;
  uint16_t NumMeshes;     // meshes of the moveable
  uint16_t StartingMesh;  // first entry in the mesh pointers
  uint32_t MeshTree;      // first element in the mesh trees
  uint32_t FrameOffset;
  uint16_t Animation;
};
#if ORVANEL_MOVEABLE_PACKED
#pragma pack(pop)
static_assert(sizeof(trMoveable) == 18, "the moveable table is copied in one read");
#endif

struct trCorner {
  uint8_t XCoordinate;
  uint8_t XPixel;
  uint8_t YCoordinate;
  uint8_t YPixel;
};

// 38 bytes in the file, read field by field.
struct trObjectTexture {
  uint16_t Attribute;
  uint16_t Page;  // bits 0-14 page index, bit 15 a flag; kept as stored
  uint16_t Flags;
  trCorner Corners[4];
  uint32_t U;
  uint32_t V;
  uint32_t Width;
  uint32_t Height;
};

// The level record. A plain structure: value-initialise it (trNivel n{}) before the first load.
// It owns every array it points to; FreeLevel releases them.
struct trNivel {
  // Header half, filled by AbrirNivel.
  uint32_t Version;
  uint16_t HeaderCount1;
  uint16_t HeaderCount2;
  uint16_t HeaderCount3;
  // Each uncompressed size holds, after a load, the number of bytes its block expanded to.
  uint32_t Block1Uncompressed;
  uint32_t Block1Compressed;
  uint32_t Block2Uncompressed;
  uint32_t Block2Compressed;
  uint32_t Block3Uncompressed;
  uint32_t Block3Compressed;
  uint32_t Block4Uncompressed;
  uint32_t Block4Compressed;
  uint32_t SampleCount;
  uint8_t* Block1Data;  // 32-bit texture pages, 262144 bytes each
  uint8_t* Block2Data;  // 16-bit texture pages, 131072 bytes each
  uint8_t* Block3Data;  // extra pages, kept and not used
  uint8_t* Block4Data;  // level data
  uint8_t* RawRest;     // the rest of the file after the sample count; its length is not kept

  // Table half, filled by LeerDatosNivel. LeadingValue is the first field of this half.
  uint32_t LeadingValue;
  uint16_t NumRooms;
  trRoom* Rooms;
  uint32_t NumFloorData;
  uint16_t* FloorData;

  uint32_t NumMeshData;  // in 16-bit words
  uint32_t NumMeshPointers;
  uint32_t NumAnimations;
  uint32_t NumStateChanges;
  uint32_t NumAnimDispatches;
  uint32_t NumAnimCommands;  // in 16-bit words
  uint32_t NumMeshTrees;     // in 32-bit elements
  uint32_t NumFrames;        // in 16-bit words
  uint32_t NumMoveables;
  uint32_t NumStaticMeshes;
  uint32_t NumSpriteTextures;
  uint32_t NumObjectTextures;
  uint32_t NumSpriteSequences;
  uint32_t NumCameras;
  uint32_t NumFlybyCameras;
  uint32_t NumSoundSources;
  uint32_t NumBoxes;
  uint32_t NumOverlaps;          // in 16-bit words
  uint32_t NumAnimatedTextures;  // in 16-bit words
  uint32_t NumItems;
  uint32_t NumAIObjects;
  uint32_t NumSoundDetails;
  uint32_t NumSampleIndices;
  uint16_t NumDemoData;

  uint8_t ThreeBytes[3];  // kept as stored
  uint8_t FourBytes[4];
  uint8_t SixBytes[6];

  uint16_t* MeshData;
  uint32_t* MeshPointers;   // byte offsets into MeshData
  uint8_t* Animations;      // 40 bytes each
  uint8_t* StateChanges;    // 6 bytes each
  uint8_t* AnimDispatches;  // 8 bytes each
  uint16_t* AnimCommands;
  int32_t* MeshTrees;
  uint16_t* Frames;
  trMoveable* Moveables;
  uint8_t* StaticMeshes;     // 32 bytes each
  uint8_t* SpriteTextures;   // 16 bytes each
  uint8_t* SpriteSequences;  // 8 bytes each
  uint8_t* Cameras;          // 16 bytes each
  uint8_t* FlybyCameras;     // 40 bytes each
  uint8_t* SoundSources;     // 16 bytes each
  uint8_t* Boxes;            // 8 bytes each
  uint16_t* Overlaps;
  uint8_t* Zones;  // 20 bytes per box
  uint16_t* AnimatedTextures;
  trObjectTexture* ObjectTextures;
  uint8_t* Items;      // 24 bytes each
  uint8_t* AIObjects;  // 24 bytes each
  uint16_t* DemoData;

  uint16_t SoundMap[370];

  uint8_t* SoundDetails;  // 8 bytes each
  uint32_t* SampleIndices;
};

// Why the last load was refused: the part of the file (a block, a table, "room 3 vertices"),
// the offset where it went wrong (in the file for the container, in the level-data block for
// the tables) and what was wrong.
struct LevelError {
  std::string Table;
  uint64_t Offset = 0;
  std::string Reason;
  std::string Describe() const;  // "level data, mesh pointers at 1234: ..."
  bool InLevelData = false;
};

// Reads a .tr4 file into *level. Returns 1 on success; 0 when the file cannot be opened or is
// damaged, and then *level is exactly as it was. A success frees what *level held before.
int AbrirNivel(const char* nombre, trNivel* level);
int AbrirNivel(const char* nombre, trNivel* level, LevelError* error);

// The same from an open stream positioned anywhere (it is rewound); the stream stays open.
int AbrirNivel(std::FILE* file, trNivel* level, LevelError* error);

// Parses the level-data block (Block4Data, Block4Uncompressed) into the table half of *level.
// Returns 1 on success; 0 on a damaged block, and then the table half is left as it was.
// A success overwrites the table half without freeing what it held.
int LeerDatosNivel(trNivel* level);
int LeerDatosNivel(trNivel* level, LevelError* error);

// Frees every array the record owns and zeroes the record.
void FreeLevel(trNivel* level);
// The same for the table half only.
void FreeLevelTables(trNivel* level);

#endif
