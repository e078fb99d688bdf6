#include "CuboPrueba.h"

#include <windows.h>

dxBufferTextura* gBufferPrueba = nullptr;
IDirect3DTexture8* gTexturaPrueba = nullptr;
dxCuadradoTex* gCuadradoPrueba = nullptr;

namespace {

struct Esquina {
  float x, y, z;
};

// Corner 1 differs from corner 0 in y, corner 2 in the face's other free axis, corner 3 is
// opposite corner 0: v runs along y and u along the other axis, 0 at their -1 ends.
const Esquina kCaras[4][4] = {
    {{-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}},      // z = +1
    {{-1, -1, -1}, {-1, 1, -1}, {1, -1, -1}, {1, 1, -1}},  // z = -1
    {{-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}},  // x = -1
    {{1, -1, -1}, {1, 1, -1}, {1, -1, 1}, {1, 1, 1}},      // x = +1
};

void ArmarCara(const Esquina (&cara)[4]) {
  gCuadradoPrueba->AsignarTexturaRect(gTexturaPrueba, 0, 0, 256, 256);
  for (const Esquina& e : cara) gCuadradoPrueba->AgregarVertice(e.x, e.y, e.z);
  gBufferPrueba->AgregarPoligono(gCuadradoPrueba);
}

}  // namespace

void CrearCuboPrueba() {
  gBufferPrueba = new dxBufferTextura;
  gCuadradoPrueba = new dxCuadradoTex(0);  // the first face exists before the texture loads
  // Without a device nothing loads or uploads: the box says so and start-up goes on.
  gTexturaPrueba = gDevice ? gDevice->CrearTexturaArchivo("j.bmp") : nullptr;
  if (gTexturaPrueba == nullptr) MessageBoxA(nullptr, "LA TEXTURA NO CARGA", "SDSD", MB_OK);
  ArmarCara(kCaras[0]);
  for (int i = 1; i < 4; ++i) {
    gCuadradoPrueba = new dxCuadradoTex(0);
    ArmarCara(kCaras[i]);
  }
  if (gDevice) gDevice->CargarBuffer(gBufferPrueba);
}
