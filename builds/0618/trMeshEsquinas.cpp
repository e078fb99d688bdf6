// Orvanel-0618's face conversions: positions in the mesh data's own units with y turned over,
// texture coordinates as the pixel bytes over 256, textures always from the 32-bit pages.
#include "dxBufferColor8.h"
#include "trMesh.h"
#include "trMeshCaras.h"
#include "trTextura.h"

namespace caras {

// y is negated as a 32-bit integer first, so -32768 gives 32768 rather than wrapping.
void AgregarEsquina(dxPoligono* p, const trVertice& v) {
  p->AgregarVertice(static_cast<float>(v.x), static_cast<float>(-static_cast<int32_t>(v.y)),
                    static_cast<float>(v.z));
}

float Coordenada(uint8_t pixel) { return pixel * 0.00390625f; }

IDirect3DTexture8* TexturaDePagina(trTextura* texturas, int pagina) {
  return texturas ? texturas->Textura32(pagina) : nullptr;
}

// No cull flag: the prototype draws its quads from both sides.
DWORD BanderasRectangulo() { return 0; }

}  // namespace caras
