/*
 * Draws one frame of the selected moveable from the global view values and presents it. When the
 * present fails, the device is reset and given back the projection, background and camera it lost.
 */
#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::FormPaint(TObject* Sender) {
  (void)Sender;
  if (gMouse == nullptr) return;  // after the teardown
  // Read again at every frame, so an edited factor counts from the next drag step.
  if (!AsignarSpinFactorDe(Edit1->Text.c_str())) return;
  if (gDevice == nullptr) return;

  gDevice->Limpiar(true);
  if (gMoveableActual != nullptr) {
    gDevice->AsignarCamara(0.0f, 0.0f, kDistanciaCamara);
    gDevice->AsignarObjetivo(0.0f, 0.0f, 0.0f);
    gMoveableActual->Dibujar(gDevice, Truncar(gPanX), Truncar(gPanY), Truncar(gRotY), Truncar(gRotX),
                             Truncar(gEscala));
  }
  if (gDevice->Presentar() >= 0) return;

  // Lost device: textures and buffers are managed and survive; the device state does not.
  D3DPRESENT_PARAMETERS parametros = gDxMain.ParametrosPresentacion(true);
  gDevice->Reiniciar(parametros);
  // Whole-number aspect: 1000 by 700 gives 1, 1400 by 700 gives 2.
  gDevice->AsignarProyeccion(kCerca, kLejos, AspectoVentana(Form1->Width, Form1->Height), kCampoVision);
  gDevice->AsignarColorFondo(255, 255, 255);
  gDevice->AsignarCamara(0.0f, 0.0f, kDistanciaCamara);
  gDevice->AsignarObjetivo(0.0f, 0.0f, 0.0f);
}
