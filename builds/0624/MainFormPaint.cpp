#include "Main.h"

#include "MainInternal.h"
#include "MainMesh.h"

using namespace viewer;

void __fastcall TForm1::FormPaint(TObject* Sender) {
  (void)Sender;
  if (gMouse == nullptr) return;  // after the teardown
  if (!AsignarSpinFactorDe(Edit1->Text.c_str())) return;
  if (gDevice == nullptr) return;

  gDevice->Limpiar(true);
  // The picked mesh alone, with the view values as they are. The last transform given acts
  // first: scale, turn about X, then Y, move to the mesh centre, then pan.
  if (gBufferActual != nullptr) {
    const D3DXVECTOR3 centro = single_mesh::Centro(gMeshActual);
    gBufferActual->Trasladar(gPanX, gPanY, 0.0f);
    gBufferActual->Trasladar(centro.x, centro.y, centro.z);
    gBufferActual->RotarY(gRotY);
    gBufferActual->RotarX(gRotX);
    gBufferActual->Escalar(gEscala);
    gDevice->DibujarBuffer(gBufferActual, 0);
  }
  if (gDevice->Presentar() >= 0) return;

  // Lost device: textures and buffers are managed and survive; the device state does not.
  D3DPRESENT_PARAMETERS parametros = gDxMain.ParametrosPresentacion(true);
  gDevice->Reiniciar(parametros);
  gDevice->AsignarProyeccion(single_mesh::kCerca, single_mesh::kLejosAlRecuperar,
                             AspectoVentana(Form1->Width, Form1->Height), kCampoVision);
  gDevice->AsignarColorFondo(255, 255, 255);
  // Without a picked mesh there is nothing to aim at; the next pick aims the camera itself.
  if (gMeshActual != nullptr) single_mesh::ApuntarCamara(gMeshActual);
}
