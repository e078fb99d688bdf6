/*
 * Checks which device calls come out of uploading and drawing a polygon buffer. The tests fill a
 * dxBufferTextura, upload it with CargarBuffer, draw it with DibujarBuffer and compare the
 * recording device's log, kept as text, with the calls expected. The log is usually cleared
 * between upload and draw, so that only the step under test is compared. Names such as vb#1 and
 * tex#1 are numbered by creation within one log, which is why many cases take a recording of their
 * own. Primitives come out in list order, the reverse of the order in which polygons were added.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dx_test_util.h"
#include "dxBufferColor8.h"
#include "dxDevice8.h"

using dxtest::Cuadrado;
using dxtest::Triangulo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The members depend on each other in declaration order: d and rec refer into g, and texturas
// shares the log of rec, so g must stay first.
class DrawTest : public ::testing::Test {
 protected:
  dxtest::Grabacion g;
  dxDevice8& d = *g.dispositivo;
  recorder::RecordingDevice& rec = *g.rec;
  dxtest::Texturas texturas{rec.SharedLog()};

  // Polygons are given in the order they are added; the buffer lists them newest first.
  dxBufferTextura* Cargado(std::vector<dxPoligono*> poligonos) {
    dxBufferTextura* b = new dxBufferTextura;
    // Noted before the upload, so the destructor frees the buffer whatever the upload returns.
    buffers_.push_back(b);
    for (dxPoligono* p : poligonos) b->AgregarPoligono(p);
    EXPECT_EQ(d.CargarBuffer(b), 0);
    // The upload's own calls are dropped; the caller's log starts with the draw.
    rec.ClearLog();
    return b;
  }
  // Runs before the members are destroyed, so the vertex buffers are released while the recording
  // device still exists.
  ~DrawTest() override {
    for (dxBufferTextura* b : buffers_) delete b;
  }

 private:
  std::vector<dxBufferTextura*> buffers_;
};

// The nine per-primitive states, as the drawing sets them before each primitive.
std::vector<std::string> EstadosPrimitiva(int fill, std::vector<int> culls, const std::string& textura) {
  // One fill state, one entry for each cull value and six fixed entries: culls {1, 3} gives nine,
  // {1} eight and {1, 2, 3} ten. The order counts, since the last cull value set is the one in
  // force for the primitive.
  std::vector<std::string> s = {"SetRenderState(8, " + std::to_string(fill) + ")"};
  for (int c : culls) s.push_back("SetRenderState(22, " + std::to_string(c) + ")");
  s.insert(s.end(), {"SetTextureStageState(0, 1, 2)", "SetTextureStageState(0, 2, 2)",
                     "SetTextureStageState(0, 16, 2)", "SetTextureStageState(0, 17, 2)",
                     "SetRenderState(9, 1)", "SetTexture(0, " + textura + ")"});
  return s;
}

// Four vertices of the quad and three of the triangle, at 20 bytes each, make the 140 bytes
// created and locked. The built array must still be there after the upload, as it is compared with
// the uploaded bytes.
TEST_F(DrawTest, UploadCopiesTheBuiltVerticesIntoAManagedBuffer) {
  dxBufferTextura b;
  b.AgregarPoligono(Cuadrado(8, texturas.Nueva(), 1.0f));
  b.AgregarPoligono(Triangulo(8, texturas.Nueva(), 2.0f));
  EXPECT_EQ(d.CargarBuffer(&b), 0);
  EXPECT_THAT(rec.Texts(), ElementsAre("CreateVertexBuffer(140, 0, 0x102, 1) -> vb#1", "vb#1.Lock(0, 140, 0)",
                                       "vb#1.Unlock()"));
  ASSERT_EQ(b.ObtenerVertexBuffer(), rec.LastVertexBuffer());
  EXPECT_EQ(std::memcmp(rec.LastVertexBuffer()->Data().data(), b.Vertices(), 140), 0);
  EXPECT_FALSE(b.Cambios);

  // Nothing changed since: refused at once, nothing created.
  rec.ClearLog();
  // The first upload cleared Cambios, so this one is refused, and the refusal must leave the
  // existing vertex buffer in place.
  EXPECT_EQ(d.CargarBuffer(&b), E_FAIL);
  EXPECT_THAT(rec.Texts(), IsEmpty());
  EXPECT_EQ(b.ObtenerVertexBuffer(), rec.LastVertexBuffer());
}

// Polygons added after an upload make the buffer changed again; the next upload replaces the
// vertex buffer and releases the old one.
TEST_F(DrawTest, SecondUploadReplacesTheVertexBuffer) {
  // On the heap, so that the test can delete it and then see the count of live vertex buffers fall
  // to 0.
  dxBufferTextura* b = new dxBufferTextura;
  b->AgregarPoligono(Triangulo(8, nullptr, 0));
  ASSERT_EQ(d.CargarBuffer(b), 0);
  b->AgregarPoligono(Cuadrado(8, nullptr, 0));
  rec.ClearLog();
  ASSERT_EQ(d.CargarBuffer(b), 0);
  EXPECT_THAT(rec.Texts({"CreateVertexBuffer"}), ElementsAre("CreateVertexBuffer(140, 0, 0x102, 1) -> vb#2"));
  EXPECT_EQ(b->ObtenerVertexBuffer(), rec.LastVertexBuffer());
  // Two were created by now; a count of 1 shows that the replaced one was released.
  EXPECT_EQ(rec.LiveVertexBuffers(), 1);
  delete b;
  EXPECT_EQ(rec.LiveVertexBuffers(), 0);
}

TEST_F(DrawTest, UploadFailuresLeaveTheBufferWithoutAVertexBuffer) {
  dxBufferTextura vacio;
  // An empty buffer and a null one are both turned away before the device is called.
  EXPECT_EQ(d.CargarBuffer(&vacio), E_FAIL);
  EXPECT_EQ(d.CargarBuffer(nullptr), E_FAIL);
  EXPECT_THAT(rec.Texts(), IsEmpty());

  for (const char* metodo : {"CreateVertexBuffer", "Lock"}) {
    dxtest::Grabacion otra;
    // Makes the named method fail from here on. When Lock is the one, the vertex buffer has
    // already been created, so the upload has to release it again. The recording is new for each
    // method, so one failure can't reach the other case.
    otra.rec->Answer(metodo, D3DERR_OUTOFVIDEOMEMORY);
    dxBufferTextura b;
    b.AgregarPoligono(Triangulo(8, nullptr, 0));
    EXPECT_EQ(otra.dispositivo->CargarBuffer(&b), E_FAIL) << metodo;
    EXPECT_EQ(b.ObtenerVertexBuffer(), nullptr) << metodo;
    EXPECT_EQ(otra.rec->LiveVertexBuffers(), 0) << metodo;  // the unlockable one is not leaked
  }
}

// The whole call order of a draw: what is set once, then every state again before each
// primitive, whatever the primitive before it set.
TEST_F(DrawTest, EveryPrimitiveGetsItsStatesAgainInASceneOfItsOwn) {
  // A primitive as the test describes it: what to build, and the state calls and draw call it must
  // give.
  struct Primitiva {
    bool cuadrado;
    int flags;
    std::vector<std::string> estados;
    std::string dibujo;
  };
  struct Caso {
    const char* nombre;
    std::vector<Primitiva> primitivas;  // in list order
  };
  // In the second case the triangle takes vertices 0 to 2, so the quad starts at 3 and draws two
  // triangles from four vertices. Its cull and fill values are set afresh, so nothing of the
  // wireframe before it remains.
  const Caso casos[] = {
      {"a level quad",
       {{true, BANDERA_CULL_CCW, EstadosPrimitiva(3, {1, 3}, "tex#1"), "DrawPrimitive(5, 0, 2)"}}},
      {"a wireframe triangle, then a level quad",
       {{false, BANDERA_ALAMBRE | BANDERA_CULL_CW, EstadosPrimitiva(2, {1, 2}, "tex#1"),
         "DrawPrimitive(4, 0, 1)"},
        {true, BANDERA_CULL_CCW, EstadosPrimitiva(3, {1, 3}, "tex#2"), "DrawPrimitive(5, 3, 2)"}}},
  };
  for (const Caso& c : casos) {
    dxtest::Grabacion otra;
    dxtest::Texturas propias(otra.rec->SharedLog());
    std::vector<IDirect3DTexture8*> tex;  // numbered in list order
    // Textures are created in list order, so tex#1 belongs to the first primitive drawn.
    for (size_t i = 0; i < c.primitivas.size(); ++i) tex.push_back(propias.Nueva());
    dxBufferTextura b;
    // Added last to first, because the buffer puts each new polygon at the head of its list. The
    // test comes before the decrement, so i runs from size - 1 down to 0 without the unsigned
    // index wrapping inside the body.
    for (size_t i = c.primitivas.size(); i-- > 0;) {
      const Primitiva& p = c.primitivas[i];
      b.AgregarPoligono(p.cuadrado ? static_cast<dxPoligono*>(Cuadrado(p.flags, tex[i], 0))
                                   : Triangulo(p.flags, tex[i], 0));
    }
    ASSERT_EQ(otra.dispositivo->CargarBuffer(&b), 0);
    // The last primitive of both cases is the level quad: its own 0x08 with the texture bit 0x10
    // and the quad bit 0x01 gives 0x19.
    EXPECT_EQ(b.Banderas(static_cast<int>(c.primitivas.size()) - 1), 0x19);
    otra.rec->ClearLog();
    EXPECT_EQ(otra.dispositivo->DibujarBuffer(&b, 0), 0);
    // Sent once for the whole buffer; the states of each primitive follow inside the scene.
    std::vector<std::string> esperado = {
        "SetStreamSource(0, vb#1, 20)", "SetVertexShader(0x102)", "SetRenderState(137, 0)",
        "SetRenderState(7, 1)",         "SetTransform(256)",      "BeginScene()"};
    for (const Primitiva& p : c.primitivas) {
      esperado.insert(esperado.end(), p.estados.begin(), p.estados.end());
      esperado.push_back(p.dibujo);
    }
    esperado.push_back("EndScene()");
    EXPECT_THAT(otra.rec->Texts(), ElementsAreArray(esperado)) << c.nombre;
  }
}

TEST_F(DrawTest, StartVertexAdvancesByThePrimitivesSize) {
  struct Caso {
    const char* nombre;
    std::vector<bool> cuadrados;  // in list order (the buffer lists newest first)
    std::vector<std::string> dibujos;
  };
  // Each start is the sum of the vertices before it, 4 for a quad and 3 for a triangle: quad,
  // quad, triangle, triangle start at 0, 4, 8 and 11.
  const Caso casos[] = {
      {"triangle then quad", {false, true}, {"DrawPrimitive(4, 0, 1)", "DrawPrimitive(5, 3, 2)"}},
      {"quad then triangle", {true, false}, {"DrawPrimitive(5, 0, 2)", "DrawPrimitive(4, 4, 1)"}},
      {"quad, quad, triangle, triangle",
       {true, true, false, false},
       {"DrawPrimitive(5, 0, 2)", "DrawPrimitive(5, 4, 2)", "DrawPrimitive(4, 8, 1)",
        "DrawPrimitive(4, 11, 1)"}},
  };
  for (const Caso& c : casos) {
    std::vector<dxPoligono*> poligonos;
    // Walked backwards, since the list order is the reverse of the adding order.
    for (auto it = c.cuadrados.rbegin(); it != c.cuadrados.rend(); ++it)
      poligonos.push_back(*it ? static_cast<dxPoligono*>(Cuadrado(8, texturas.Nueva(), 0))
                              : Triangulo(8, texturas.Nueva(), 0));
    dxBufferTextura* b = Cargado(poligonos);
    EXPECT_EQ(d.DibujarBuffer(b, 0), 0);
    EXPECT_THAT(rec.Texts({"DrawPrimitive"}), ElementsAreArray(c.dibujos)) << c.nombre;
    // One scene encloses all the primitives, however many there are.
    EXPECT_THAT(rec.Texts({"BeginScene", "EndScene"}), ElementsAre("BeginScene()", "EndScene()")) << c.nombre;
  }
}

TEST_F(DrawTest, FlagsChooseFillCullAndTexture) {
  struct Caso {
    int flags;  // the polygon's own word, on a textured triangle (the build adds 0x10)
    int modo;
    std::vector<std::string> esperado;
  };
  // Takes its first argument by value, so the extra calls are added to a copy of the usual states.
  auto con = [](std::vector<std::string> v, std::vector<std::string> mas) {
    v.insert(v.end(), mas.begin(), mas.end());
    return v;
  };
  // Bit 0x02 changes the fill from 3 to 2; 0x04 adds cull value 2 and 0x08 adds 3, in that order
  // and always after the 1. Mode 1 gives the same states as mode 0 for this polygon.
  const Caso casos[] = {
      {0x00, 0, EstadosPrimitiva(3, {1}, "tex#1")},
      {0x0C, 0, EstadosPrimitiva(3, {1, 2, 3}, "tex#1")},
      {0x04, 0, EstadosPrimitiva(3, {1, 2}, "tex#1")},
      {0x02, 0, EstadosPrimitiva(2, {1}, "tex#1")},
      // Mode 2 binds the texture, then takes it away and turns to wireframe.
      {0x08, 2, con(EstadosPrimitiva(3, {1, 3}, "tex#1"), {"SetTexture(0, null)", "SetRenderState(8, 2)"})},
      {0x08, 1, EstadosPrimitiva(3, {1, 3}, "tex#1")},
  };
  for (const Caso& c : casos) {
    dxtest::Grabacion otra;
    dxtest::Texturas propias(otra.rec->SharedLog());
    dxBufferTextura b;
    b.AgregarPoligono(Triangulo(c.flags, propias.Nueva(), 0));
    otra.dispositivo->CargarBuffer(&b);
    otra.rec->ClearLog();
    EXPECT_EQ(otra.dispositivo->DibujarBuffer(&b, c.modo), 0);
    std::vector<std::string> primitiva;
    const std::vector<std::string> todo = otra.rec->Texts();
    // Skips the six calls made once for the buffer, and stops short of the last two, the draw and
    // EndScene. Writing i + 2 < size rather than subtracting from the size keeps a short log from
    // wrapping the unsigned value.
    for (std::size_t i = 6; i + 2 < todo.size(); ++i)
      primitiva.push_back(todo[i]);  // between BeginScene and the draw
    EXPECT_THAT(primitiva, ElementsAreArray(c.esperado)) << "flags " << c.flags << " mode " << c.modo;
  }

  // A primitive without BANDERA_TEXTURA binds none: a coloured polygon in the textured buffer.
  dxBufferTextura* b = Cargado({new dxTriangulo(0)});
  d.DibujarBuffer(b, 0);
  // The parenthesis in the filter keeps the SetTextureStageState calls out.
  EXPECT_THAT(rec.Texts({"SetTexture("}), ElementsAre("SetTexture(0, null)"));
}

TEST_F(DrawTest, WorldMatrixCountsForOneDraw) {
  dxBufferTextura* b = Cargado({Triangulo(8, texturas.Nueva(), 0)});
  b->Escalar(2);
  b->Trasladar(1, 0, 0);
  // Copied before drawing, because the first draw puts the buffer's matrix back to identity.
  const D3DXMATRIX puesto = b->ObtenerMundo();
  d.DibujarBuffer(b, 0);
  d.DibujarBuffer(b, 0);
  std::vector<D3DMATRIX> mundos;
  // The text names only the transform that was set; the matrix itself is kept beside it in the
  // recorded call.
  for (const recorder::Call& c : rec.Calls())
    if (c.text == "SetTransform(256)") mundos.push_back(c.matrix);
  ASSERT_EQ(mundos.size(), 2u);
  EXPECT_EQ(D3DXMATRIX(mundos[0]), puesto);
  EXPECT_EQ(D3DXMATRIX(mundos[1]), dxtest::Identidad());
  EXPECT_EQ(b->ObtenerMundo(), dxtest::Identidad());
}

// The world matrix is used up between the vertex shader and BeginScene. A failure in the first two
// steps therefore leaves the translation for a later draw, while a failure from BeginScene on
// finds it already reset.
TEST_F(DrawTest, FailingStepsStopTheDraw) {
  struct Caso {
    const char* metodo;
    const char* ultimo;  // the last call made
    bool mundoConsumido;
  };
  const Caso casos[] = {
      {"SetStreamSource", "SetStreamSource(0, vb#1, 20)", false},
      {"SetVertexShader", "SetVertexShader(0x102)", false},
      {"BeginScene", "BeginScene()", true},
      {"EndScene", "EndScene()", true},
  };
  for (const Caso& c : casos) {
    dxtest::Grabacion otra;
    dxBufferTextura b;
    b.AgregarPoligono(Triangulo(8, nullptr, 0));
    otra.dispositivo->CargarBuffer(&b);
    otra.rec->ClearLog();
    b.Trasladar(5, 0, 0);
    // Set after the upload and the clearing, so the failure belongs to the draw alone.
    otra.rec->Answer(c.metodo, D3DERR_INVALIDCALL);
    EXPECT_EQ(otra.dispositivo->DibujarBuffer(&b, 0), E_FAIL) << c.metodo;
    const std::vector<std::string> todo = otra.rec->Texts();
    ASSERT_FALSE(todo.empty());
    EXPECT_EQ(todo.back(), c.ultimo) << c.metodo;
    // EndScene fails only after the single primitive has gone out; the other failures come before
    // any primitive.
    EXPECT_EQ(otra.rec->Texts({"DrawPrimitive"}).size(), std::string(c.metodo) == "EndScene" ? 1u : 0u);
    EXPECT_EQ(b.ObtenerMundo() == dxtest::Identidad(), c.mundoConsumido) << c.metodo;
  }
  EXPECT_EQ(d.DibujarBuffer(nullptr, 0), E_FAIL);
  EXPECT_THAT(rec.Texts(), IsEmpty());
}

// Polygons whose upload failed: nothing reaches the device, and the transforms are used up.
TEST_F(DrawTest, PolygonsWithoutVertexBufferAreNeverDrawn) {
  // The buffer keeps its polygon but gets no vertex buffer. The draw must refuse that pair without
  // a device call, and still reset the world matrix.
  rec.Answer("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  dxBufferTextura b;
  b.AgregarPoligono(Cuadrado(8, texturas.Nueva(), 0));
  EXPECT_EQ(d.CargarBuffer(&b), E_FAIL);
  rec.ClearLog();
  b.Trasladar(1, 2, 3);
  EXPECT_EQ(d.DibujarBuffer(&b, 0), E_FAIL);
  EXPECT_THAT(rec.Texts(), IsEmpty());
  EXPECT_EQ(b.ObtenerMundo(), dxtest::Identidad());
}

// A mesh without faces: its upload is refused, and drawing it opens an empty scene.
TEST_F(DrawTest, EmptyBufferDrawsNoPrimitive) {
  dxBufferTextura b;
  EXPECT_EQ(d.CargarBuffer(&b), E_FAIL);
  // There is no vertex buffer here either, yet the draw succeeds with a null stream: the lack of
  // one is an error only when there are polygons to draw.
  EXPECT_EQ(d.DibujarBuffer(&b, 0), 0);
  EXPECT_THAT(rec.Texts(),
              ElementsAre("SetStreamSource(0, null, 20)", "SetVertexShader(0x102)", "SetRenderState(137, 0)",
                          "SetRenderState(7, 1)", "SetTransform(256)", "BeginScene()", "EndScene()"));
}

// A foreign polygon's primitive is drawn from its zeroed vertices (nothing visible) and the
// next primitive starts where its own vertices are.
TEST_F(DrawTest, ForeignPolygonKeepsTheOthersAligned) {
  // Its exact type matches none of the families, so its vertices stay zero, but it is still
  // counted as a quad. Added last, it is drawn first and holds vertices 0 to 3, so the triangle
  // starts at 4.
  class Otro : public dxCuadradoTex {
   public:
    Otro() : dxCuadradoTex(0) {}
  };
  dxBufferTextura* b = Cargado({Triangulo(8, texturas.Nueva(), 0), new Otro});
  d.DibujarBuffer(b, 0);
  EXPECT_THAT(rec.Texts({"DrawPrimitive", "SetTexture("}),
              ElementsAre("SetTexture(0, null)", "DrawPrimitive(5, 0, 2)", "SetTexture(0, tex#1)",
                          "DrawPrimitive(4, 4, 1)"));
}

// After its public release a buffer is empty: drawing it draws no primitive, and it takes new
// polygons and draws exactly those, whatever stage the release came at.
TEST_F(DrawTest, ReleasedBufferDrawsNothingAndCanBeFilledAgain) {
  struct Caso {
    const char* nombre;
    bool subido;  // uploaded before the release; otherwise only built
    int nuevos;   // triangles added after the release, then uploaded and drawn
  };
  const Caso casos[] = {
      {"built, released, drawn", false, 0},
      {"uploaded, released, drawn", true, 0},
      {"built, released, refilled", false, 2},
      {"uploaded, released, refilled as many", true, 2},
      {"uploaded, released, refilled fewer", true, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dxtest::Grabacion otra;
    dxtest::Texturas propias(otra.rec->SharedLog());
    dxBufferTextura b;
    b.AgregarPoligono(Cuadrado(8, propias.Nueva(), 1.0f));
    b.AgregarPoligono(Cuadrado(8, propias.Nueva(), 2.0f));
    if (c.subido)
      ASSERT_EQ(otra.dispositivo->CargarBuffer(&b), 0);
    else
      ASSERT_EQ(b.ArmarVertices(), 160);
    b.Liberar();
    // The same must hold from both stages; a buffer that was only built never had a vertex buffer
    // to release.
    EXPECT_EQ(b.CantidadVertices(), 0);
    EXPECT_EQ(b.ObtenerVertexBuffer(), nullptr);
    EXPECT_EQ(otra.rec->LiveVertexBuffers(), 0);

    std::vector<std::string> dibujos;
    for (int k = 0; k < c.nuevos; ++k) {
      b.AgregarPoligono(Triangulo(8, propias.Nueva(), 5.0f + k));
      // The two quads took tex#1 and tex#2, so the new triangles hold tex#3 onwards and the newest
      // is drawn first. With two of them, k = 0 expects tex#4 at vertex 0, and k = 1 expects tex#3
      // at vertex 3.
      dibujos.push_back("SetTexture(0, tex#" + std::to_string(2 + c.nuevos - k) + ")");
      dibujos.push_back("DrawPrimitive(4, " + std::to_string(3 * k) + ", 1)");
    }
    // With nothing added after the release the buffer counts as empty, so its upload is refused,
    // though the draw below still returns 0.
    EXPECT_EQ(otra.dispositivo->CargarBuffer(&b), c.nuevos > 0 ? 0 : E_FAIL);
    otra.rec->ClearLog();
    EXPECT_EQ(otra.dispositivo->DibujarBuffer(&b, 0), 0);
    EXPECT_THAT(otra.rec->Texts({"DrawPrimitive", "SetTexture("}), ElementsAreArray(dibujos));
    if (c.nuevos > 0) {
      recorder::RecordingVertexBuffer* vb = otra.rec->LastVertexBuffer();
      ASSERT_NE(vb, nullptr);
      // Sized by the new triangles alone: two make 120 bytes, not the 160 of the released quads.
      ASSERT_EQ(vb->Data().size(), 3u * 20 * c.nuevos);
      const auto* v = reinterpret_cast<const dxVerticeTextura*>(vb->Data().data());
      // Newest first again: with two triangles the first three vertices carry base 6 and the next
      // three base 5.
      for (int k = 0; k < c.nuevos; ++k)
        for (int e = 0; e < 3; ++e) dxtest::EsperarVertice(v[3 * k + e], 5.0f + (c.nuevos - 1 - k), e);
    }
  }
}

}  // namespace
