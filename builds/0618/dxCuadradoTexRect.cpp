// A quad's texture coordinates from a rectangle in texels of its texture's level 0.
#include <cstdint>
#include <cstring>

#include "dxPoligono.h"

namespace {

// Sums of texel positions wrap as 32-bit integers do rather than overflow.
int Sumar(int a, int b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

}  // namespace

HRESULT dxCuadradoTex::AsignarTexturaRect(IDirect3DTexture8* textura, int x, int y, int ancho, int alto) {
  if (textura == nullptr) return E_FAIL;
  pTextura = textura;  // borrowed, as with AsignarTextura
  D3DSURFACE_DESC nivel;
  std::memset(&nivel, 0, sizeof(nivel));
  textura->GetLevelDesc(0, &nivel);
  const int w = static_cast<int>(nivel.Width);
  const int h = static_cast<int>(nivel.Height);
  const int x1 = Sumar(x, ancho);
  const int y1 = Sumar(y, alto);
  VerticesTex[0].u = static_cast<float>(CoordenadaU(x, w));
  VerticesTex[0].v = static_cast<float>(CoordenadaV(y, h));
  VerticesTex[1].u = static_cast<float>(CoordenadaU(x, w));
  VerticesTex[1].v = static_cast<float>(CoordenadaV(y1, h));
  VerticesTex[2].u = static_cast<float>(CoordenadaU(x1, w));
  VerticesTex[2].v = static_cast<float>(CoordenadaV(y, h));
  VerticesTex[3].u = static_cast<float>(CoordenadaU(x1, w));
  VerticesTex[3].v = static_cast<float>(CoordenadaV(y1, h));
  return 0;
}

double dxCuadradoTex::CoordenadaU(int texel, int tamano) { return texel * 1.0 / tamano; }

double dxCuadradoTex::CoordenadaV(int texel, int tamano) { return texel * 1.0 / tamano; }
