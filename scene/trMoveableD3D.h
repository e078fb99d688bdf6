// One moveable made drawable: the list index of each of its meshes and each mesh's place
// relative to the first, taken from the level's mesh tree.
#pragma once

#include <cstdint>

#include <windows.h>

#include "trMesh.h"

class dxDevice8;
struct trNivel;

class trMoveableD3D {
 public:
  // Reads nothing yet: Armar does.
  trMoveableD3D(trNivel* nivel, int indiceMoveable, Lista_Mesh* listaMesh);
  ~trMoveableD3D();
  trMoveableD3D(const trMoveableD3D&) = delete;
  trMoveableD3D& operator=(const trMoveableD3D&) = delete;

  // Finds the meshes and walks the tree. E_FAIL without a level or for a moveable index outside
  // the level's table (then it draws nothing); else the mesh count.
  HRESULT Armar();
  // Draws every mesh panned, turned and scaled; a mesh that starts no mesh of the list is left out.
  void Dibujar(dxDevice8* device, int panX, int panY, int rotY, int rotX, int escala);

  trNivel* Nivel;
  Lista_Mesh* ListaMesh;
  int NumMeshes;
  int* IndicesMesh;    // list index per mesh, -1 when no mesh of the list starts there
  trVertice* Offsets;  // per mesh, in level units / 10; mesh 0 is (0, 0, 0)
  int IndiceMoveable;
  trVertice* Pila;  // tree-walk scratch, only while Armar runs

  static const int kTamanoPila = 5;
};
