// The level's texture set: its page count, its release and the 32-bit pages by number. The
// sets are filled in trTexturas32.cpp and trTexturas16.cpp.
#include "trTextura.h"

#include "trNivel.h"
#include "trTexturaSet.h"

int trTextura::live_ = 0;

trTextura::trTextura(trNivel* nivel)
    : Set32(nullptr),
      Set16(nullptr),
      NumPaginas(nivel ? static_cast<int>(nivel->Block1Uncompressed >> 18) : 0),
      Nivel(nivel) {
  ++live_;
}

trTextura::~trTextura() {
  --live_;
  paginas::LiberarSet(Set32, NumPaginas);
  paginas::LiberarSet(Set16, NumPaginas);
}

IDirect3DTexture8* trTextura::Textura32(int pagina) {
  return Set32 && pagina >= 0 && pagina < NumPaginas ? Set32[pagina] : nullptr;
}
