#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::FormPaint(TObject* Sender) {
  (void)Sender;
  if (gMouse == nullptr) return;  // after the teardown
  if (!AsignarSpinFactorDe(Edit1->Text.c_str())) return;
  if (gDevice == nullptr) return;

  gDevice->Limpiar(true);
  DibujarVista();
  if (gDevice->Presentar() >= 0) return;

  // Lost device: textures and buffers are managed and survive; the device state does not.
  D3DPRESENT_PARAMETERS parametros = gDxMain.ParametrosPresentacion(true);
  gDevice->Reiniciar(parametros);
  gDevice->AsignarProyeccion(kCerca, kLejos, AspectoVentana(Form1->Width, Form1->Height), kCampoVision);
  gDevice->AsignarColorFondo(255, 255, 255);
  RestaurarCamara();
}
