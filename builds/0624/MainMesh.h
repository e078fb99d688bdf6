// What the units of this build's Main share: the camera aimed at a mesh.
#pragma once

#include "Main.h"
#include "dxBufferColor8.h"

namespace single_mesh {

const int kDistanciaCamara = 150;  // along +z from the mesh centre

// The mesh centre in scene coordinates: y turned over, each coordinate then a float.
D3DXVECTOR3 Centro(const trMesh* mesh);

// Eye kDistanciaCamara from the centre along +z, looking at it.
void ApuntarCamara(const trMesh* mesh);

}  // namespace single_mesh
