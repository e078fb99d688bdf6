// The sample level shipped in samples/: something a newcomer can open and look at.
//
//   Moveable:0  a jointed figure of 20 meshes, about 820 level units tall, whose mesh tree
//               pushes, pops and peeks (legs from the hips, arms and fingers from the torso,
//               a braid down the back of the head)
//   Moveable:1  a wooden crate, one mesh
//   Moveable:2  a gold pyramid on a stone plinth, two meshes (triangles and quads)
//
// Two texture pages with the same pictures in the 32-bit and the 16-bit blocks: skin, a face,
// shirt, trousers, boots and hair on page 0; crate, checkerboard, stone and gold on page 1.
#pragma once

#include <cstdint>

#include "tr4_writer.h"

namespace samples {

tr4w::Level MakeSampleLevel();

// The colour a tile is painted with at its centre, 0x00RRGGBB, for tests that look for it.
enum class Tile { Skin, Face, Shirt, ShirtBack, Trousers, Boots, Hair, Crate, Checker, Stone, Gold };
uint32_t TileCentreColour(Tile t);

// The figure's extent in level units (y grows downward, as the file stores it).
constexpr int kFigureTop = -410;
constexpr int kFigureBottom = 410;

}  // namespace samples
