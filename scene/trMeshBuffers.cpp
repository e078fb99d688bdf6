// One textured vertex buffer per mesh: every face of the mesh becomes a polygon, its corners,
// texture coordinates and page converted by the build's corner unit (trMeshEsquinas.cpp).
#include "trMesh.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "trMeshCaras.h"
#include "trNivel.h"
#include "trTextura.h"

using caras::AgregarEsquina;
using caras::BanderasRectangulo;
using caras::Coordenada;
using caras::IndicesValidos;
using caras::TexturaDePagina;

namespace {

// Faces are taken from the level as they are, except: a face with a vertex index outside its
// mesh is left out; one whose texture field is outside the object textures, or whose page the
// set does not hold, is drawn without a texture.
//
// Reads the mesh, the object textures and the texture set, and writes the mesh's own buffer
// only: meshes are worked on side by side.
// The texture coordinates of an object texture's first N corners: its pixel bytes, converted.
template <int N>
void Coordenadas(const trObjectTexture& o, float (&u)[N], float (&v)[N]) {
  for (int c = 0; c < N; ++c) {
    u[c] = Coordenada(o.Corners[c].XPixel);
    v[c] = Coordenada(o.Corners[c].YPixel);
  }
}

void ArmarPoligonos(const trMesh& m, dxBufferTextura* buffer, const trObjectTexture* objetos,
                    uint32_t numObjetos, trTextura* texturas) {
  const int numVertices = m.Vertices ? m.NumVertices : 0;

  for (int r = 0; r < m.NumRectangulos && m.Rectangulos; ++r) {
    const trRectangulo& rect = m.Rectangulos[r];
    if (!IndicesValidos(rect.Vertices, 4, numVertices)) continue;
    dxCuadradoTex* q = buffer->NuevoPoligono<dxCuadradoTex>(BanderasRectangulo());
    if (rect.Textura < numObjetos) {
      const trObjectTexture& o = objetos[rect.Textura];
      float u[4], v[4];
      Coordenadas(o, u, v);
      // The whole field: a page with bit 15 set lies outside any set and gets no texture.
      q->AsignarTextura(TexturaDePagina(texturas, o.Page), u[0], v[0], u[1], v[1], u[3], v[3], u[2], v[2]);
    }
    // Slots 0, 1, 2, 3 take vertices 0, 1, 3, 2: the quad is drawn as a strip.
    AgregarEsquina(q, m.Vertices[rect.Vertices[0]]);
    AgregarEsquina(q, m.Vertices[rect.Vertices[1]]);
    AgregarEsquina(q, m.Vertices[rect.Vertices[3]]);
    AgregarEsquina(q, m.Vertices[rect.Vertices[2]]);
    buffer->AgregarPoligono(q);
  }

  for (int t = 0; t < m.NumTriangulos && m.Triangulos; ++t) {
    const trTriangulo& tri = m.Triangulos[t];
    if (!IndicesValidos(tri.Vertices, 3, numVertices)) continue;
    dxTrianguloTex* p = buffer->NuevoPoligono<dxTrianguloTex>(BANDERA_CULL_CCW);
    if (tri.Textura < numObjetos) {
      const trObjectTexture& o = objetos[tri.Textura];
      float u[3], v[3];
      Coordenadas(o, u, v);
      p->AsignarTextura(TexturaDePagina(texturas, o.Page & 0x7FFF), u[0], v[0], u[1], v[1], u[2], v[2]);
    }
    for (int c = 0; c < 3; ++c) AgregarEsquina(p, m.Vertices[tri.Vertices[c]]);
    buffer->AgregarPoligono(p);
  }
  // Laid out here, while the polygons are in this thread's caches; the upload finds it done.
  buffer->ArmarVertices();
}

// The meshes' polygons are built on a few threads, each taking the next mesh in list order;
// the window thread uploads them in list order, each as soon as it is built (while its
// polygons are still in the caches), and builds meshes itself whenever the next to upload is not
// done yet. The device is the window thread's alone.
//
// The window thread also takes all the memory the builds fill (each buffer's room for its
// mesh's faces and the arrays they make), in list order, while the workers build the meshes
// whose memory it has taken: what a worker allocates or frees stays in that thread's malloc
// arena, which later opens neither reuse nor give back, so the resident set grew with every
// level opened.
class ObraDeBuffers {
 public:
  static constexpr int kHilos = 3;           // besides the window thread
  static constexpr int kMeshesPorHilo = 16;  // fewer are not worth a thread

  ObraDeBuffers(Lista_Mesh& lista, const trObjectTexture* objetos, uint32_t numObjetos, trTextura* texturas)
      : lista_(lista),
        objetos_(objetos),
        numObjetos_(numObjetos),
        texturas_(texturas),
        estado_(new std::atomic<uint8_t>[lista.NumMeshes]) {
    for (int j = 0; j < lista.NumMeshes; ++j) estado_[j].store(kPendiente, std::memory_order_relaxed);
  }

  // Every thread is joined before the buffers it writes can be freed, an exception included.
  ~ObraDeBuffers() {
    parar_.store(true);
    for (std::thread& h : hilos_)
      if (h.joinable()) h.join();
  }

  void Subir(dxDevice8* device) {
    const int hilos = std::min(kHilos, lista_.NumMeshes / kMeshesPorHilo);
    for (int k = 0; k < hilos; ++k) {
      try {
        hilos_.emplace_back([this] {
          while (ArmarSiguiente()) {
          }
        });
      } catch (const std::system_error&) {
        break;  // no thread to be had: the window thread builds the rest
      }
    }
    // The memory is taken a stretch ahead of what the workers have taken, so that they seldom
    // wait for it; the window thread builds nothing itself before it has taken all of it.
    std::exception_ptr falloReserva;
    for (int j = 0;; ++j) {
      while (!reservaHecha_ && (reservados_ <= j || reservados_ < siguiente_ + kAdelanto))
        ReservarSiguiente(&falloReserva);
      if (j >= reservados_) break;
      uint8_t e;
      while ((e = estado_[j].load(std::memory_order_acquire)) == kPendiente) {
        if (!reservaHecha_)
          ReservarSiguiente(&falloReserva);
        else if (!ArmarSiguiente())
          std::this_thread::yield();
      }
      if (e == kFallido) {
        parar_.store(true);
        for (std::thread& h : hilos_) h.join();
        hilos_.clear();
        std::lock_guard<std::mutex> l(mutex_);
        std::rethrow_exception(fallo_);  // the meshes before it are uploaded, as one by one
      }
      device->CargarBuffer(lista_.Buffers[j]);
    }
    if (falloReserva) std::rethrow_exception(falloReserva);
  }

 private:
  static constexpr uint8_t kPendiente = 0, kArmado = 1, kFallido = 2;
  static constexpr int kAdelanto = 32;  // meshes

  // Takes the memory of the next mesh in list order; its face counts bound what its build makes
  // (faces it leaves out only make less). When that memory cannot be had, the meshes before it
  // are still built and uploaded, as one by one, and its failure (in *fallo) is raised after them.
  // The window thread's alone.
  void ReservarSiguiente(std::exception_ptr* fallo) {
    const int j = reservados_;
    trMesh* m = nullptr;
    try {
      if (lista_.Obtener(j, &m) && m)
        lista_.Buffers[j]->ReservarPoligonos(m->Rectangulos ? m->NumRectangulos : 0,
                                             m->Triangulos ? m->NumTriangulos : 0);
    } catch (...) {
      *fallo = std::current_exception();
      reservaHecha_.store(true, std::memory_order_release);
      return;
    }
    reservados_.store(j + 1, std::memory_order_release);
    if (j + 1 == lista_.NumMeshes) reservaHecha_.store(true, std::memory_order_release);
  }

  // Builds the next mesh nobody has taken; false when none is left.
  bool ArmarSiguiente() {
    if (parar_.load(std::memory_order_relaxed)) return false;
    const int j = siguiente_.fetch_add(1);
    if (j >= lista_.NumMeshes) return false;
    // Not before its memory is taken; never, when it is left without or the work stops.
    while (reservados_.load(std::memory_order_acquire) <= j) {
      if (reservaHecha_.load(std::memory_order_acquire)) {
        if (reservados_.load(std::memory_order_acquire) <= j) return false;
        break;
      }
      if (parar_.load(std::memory_order_relaxed)) return false;
      std::this_thread::yield();
    }
    try {
      trMesh* m = nullptr;
      if (lista_.Obtener(j, &m) && m) ArmarPoligonos(*m, lista_.Buffers[j], objetos_, numObjetos_, texturas_);
    } catch (...) {
      // Only the first failure in list order is raised, and the window thread stops there.
      std::lock_guard<std::mutex> l(mutex_);
      if (j < primerFallo_) {
        primerFallo_ = j;
        fallo_ = std::current_exception();
      }
      estado_[j].store(kFallido, std::memory_order_release);
      return false;
    }
    estado_[j].store(kArmado, std::memory_order_release);
    return true;
  }

  Lista_Mesh& lista_;
  const trObjectTexture* objetos_;
  uint32_t numObjetos_;
  trTextura* texturas_;
  std::atomic<int> reservados_{0};  // meshes whose memory is taken, from the first
  std::atomic<bool> reservaHecha_{false};
  std::unique_ptr<std::atomic<uint8_t>[]> estado_;
  std::atomic<int> siguiente_{0};
  std::atomic<bool> parar_{false};
  std::mutex mutex_;
  int primerFallo_ = INT32_MAX;
  std::exception_ptr fallo_;
  std::vector<std::thread> hilos_;
};

}  // namespace

HRESULT Lista_Mesh::CrearBuffers(dxDevice8* device, trTextura* texturas, trNivel nivel) {
  if (NumMeshes < 1 || !device) return E_FAIL;
  LiberarBuffers();
  // Cleared first: should a buffer fail to be made, the list frees the ones made and no garbage.
  Buffers = new dxBufferTextura*[NumMeshes]();
  for (int j = 0; j < NumMeshes; ++j) Buffers[j] = new dxBufferTextura;

  const trObjectTexture* objetos = nivel.ObjectTextures;
  ObraDeBuffers obra(*this, objetos, objetos ? nivel.NumObjectTextures : 0, texturas);
  obra.Subir(device);
  return 0;
}
