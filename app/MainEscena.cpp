// What loading a level shares between the builds that free the level on show first.
#include "Main.h"

#include "MainInternal.h"

namespace viewer {

#if ORVANEL_MOVEABLES
uint32_t numMoveables = 0;

void LiberarMoveables() {
  if (gMoveables != nullptr) {
    for (uint32_t i = 0; i < numMoveables; ++i) delete gMoveables[i];
    delete[] gMoveables;
  }
  gMoveables = nullptr;
  numMoveables = 0;
  gMoveableActual = nullptr;
}
#endif

void LiberarEscena() {
  gBufferActual = nullptr;
  delete gListaMesh;
  gListaMesh = nullptr;
#if ORVANEL_MOVEABLES
  LiberarMoveables();
#else
  gMeshActual = nullptr;  // it pointed into the list just destroyed
#endif
  delete gTexturas;
  gTexturas = nullptr;
}

bool CargarMeshes(const std::string& nombre) {
  // Read into a record of its own first: a level without mesh data must not replace the one
  // on show. A file that cannot be read leaves gNivel as it was, and that level is built again.
  trNivel nuevo{};
  const bool leido = AbrirNivel(nombre.c_str(), &nuevo) == 1;
  const bool sinMeshes = leido && nuevo.NumMeshData == 0;
  if (!leido) {
    // Said before the level on show (if any) comes back: rebuilt silently, it would look as if
    // the chosen file had opened.
    Aviso("No se pudo abrir el nivel");
    if (tornDown) return false;
  } else if (sinMeshes) {
    FreeLevel(&nuevo);
    Aviso("El nivel no tiene meshes");
    if (tornDown) return false;
  } else {
    FreeLevel(&gNivel);
    gNivel = nuevo;
  }
  LeerMeshes(gNivel.MeshData, gNivel.NumMeshData * 2u, &gListaMesh);
  // No list only when nothing was on show and nothing could be loaded, which the user has been
  // told: the window stays as it was.
  return gListaMesh != nullptr;
}

}  // namespace viewer
