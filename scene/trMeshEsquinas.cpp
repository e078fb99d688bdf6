// Orvanel's face conversions: positions at a tenth with y turned over, texture coordinates
// from the object textures' pixel bytes over 255, the page's texture from the set in use, and
// quads culled like triangles.
#include "dxBufferColor8.h"
#include "trMesh.h"
#include "trMeshCaras.h"
#include "trTextura.h"

namespace caras {

// y is negated as a 32-bit integer first, so -32768 gives 3276.8 rather than wrapping.
void AgregarEsquina(dxPoligono* p, const trVertice& v) {
  p->AgregarVertice(0.1f * v.x, 0.1f * static_cast<float>(-static_cast<int32_t>(v.y)), 0.1f * v.z);
}

// Looked up: a level divides some half a million pixel bytes, and the table holds the same
// quotients.
float Coordenada(uint8_t pixel) {
  static const struct Tabla {
    float v[256];
    Tabla() {
      for (int i = 0; i < 256; ++i) v[i] = i / 255.0f;
    }
  } tabla;
  return tabla.v[pixel];
}

// A quad's page is its whole field: one with bit 15 set lies outside any set and gets null.
IDirect3DTexture8* TexturaDePagina(trTextura* texturas, int pagina) {
  if (!texturas) return nullptr;
  return texturas->Es32Bits() ? texturas->Textura32(pagina) : texturas->Textura16(pagina);
}

DWORD BanderasRectangulo() { return BANDERA_CULL_CCW; }

}  // namespace caras
