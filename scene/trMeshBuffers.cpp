// One textured vertex buffer per mesh: every face of the mesh becomes a polygon, its corners,
// texture coordinates and page converted by the build's corner unit (trMeshEsquinas.cpp).
#include "trMesh.h"

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "trNivel.h"
#include "trMeshCaras.h"
#include "trTextura.h"

using caras::AgregarEsquina;
using caras::BanderasRectangulo;
using caras::Coordenada;
using caras::IndicesValidos;
using caras::TexturaDePagina;

// Faces are taken from the level as they are, except: a face with a vertex index outside its
// mesh is left out; one whose texture field is outside the object textures, or whose page the
// set does not hold, is drawn without a texture.
HRESULT Lista_Mesh::CrearBuffers(dxDevice8* device, trTextura* texturas, trNivel nivel) {
  if (NumMeshes < 1 || !device) return E_FAIL;
  LiberarBuffers();
  Buffers = new dxBufferTextura*[NumMeshes];
  for (int j = 0; j < NumMeshes; ++j) Buffers[j] = new dxBufferTextura;

  const trObjectTexture* objetos = nivel.ObjectTextures;
  const uint32_t numObjetos = objetos ? nivel.NumObjectTextures : 0;

  for (int j = 0; j < NumMeshes; ++j) {
    trMesh* m = nullptr;
    if (!Obtener(j, &m) || !m) continue;
    const int numVertices = m->Vertices ? m->NumVertices : 0;
    Buffers[j]->ReservarPoligonos(m->Rectangulos ? m->NumRectangulos : 0, m->Triangulos ? m->NumTriangulos : 0);

    for (int r = 0; r < m->NumRectangulos && m->Rectangulos; ++r) {
      const trRectangulo& rect = m->Rectangulos[r];
      if (!IndicesValidos(rect.Vertices, 4, numVertices)) continue;
      dxCuadradoTex* q = Buffers[j]->NuevoPoligono<dxCuadradoTex>(BanderasRectangulo());
      if (rect.Textura < numObjetos) {
        const trObjectTexture& o = objetos[rect.Textura];
        float u[4], v[4];
        for (int c = 0; c < 4; ++c) {
          u[c] = Coordenada(o.Corners[c].XPixel);
          v[c] = Coordenada(o.Corners[c].YPixel);
        }
        // The whole field: a page with bit 15 set lies outside any set and gets no texture.
        q->AsignarTextura(TexturaDePagina(texturas, o.Page), u[0], v[0], u[1], v[1], u[3], v[3], u[2], v[2]);
      }
      // Slots 0, 1, 2, 3 take vertices 0, 1, 3, 2: the quad is drawn as a strip.
      AgregarEsquina(q, m->Vertices[rect.Vertices[0]]);
      AgregarEsquina(q, m->Vertices[rect.Vertices[1]]);
      AgregarEsquina(q, m->Vertices[rect.Vertices[3]]);
      AgregarEsquina(q, m->Vertices[rect.Vertices[2]]);
      Buffers[j]->AgregarPoligono(q);
    }

    for (int t = 0; t < m->NumTriangulos && m->Triangulos; ++t) {
      const trTriangulo& tri = m->Triangulos[t];
      if (!IndicesValidos(tri.Vertices, 3, numVertices)) continue;
      dxTrianguloTex* p = Buffers[j]->NuevoPoligono<dxTrianguloTex>(BANDERA_CULL_CCW);
      if (tri.Textura < numObjetos) {
        const trObjectTexture& o = objetos[tri.Textura];
        float u[3], v[3];
        for (int c = 0; c < 3; ++c) {
          u[c] = Coordenada(o.Corners[c].XPixel);
          v[c] = Coordenada(o.Corners[c].YPixel);
        }
        p->AsignarTextura(TexturaDePagina(texturas, o.Page & 0x7FFF), u[0], v[0], u[1], v[1], u[2], v[2]);
      }
      for (int c = 0; c < 3; ++c) AgregarEsquina(p, m->Vertices[tri.Vertices[c]]);
      Buffers[j]->AgregarPoligono(p);
    }

    device->CargarBuffer(Buffers[j]);
  }
  return 0;
}
