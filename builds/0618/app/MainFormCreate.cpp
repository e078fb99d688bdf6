/*
 * Starts Direct3D, creates the device on the panel, sets its background, camera and projection,
 * then builds the test cube, with no early return on failure.
 */
#include "Main.h"

#include "CuboPrueba.h"
#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::FormCreate(TObject* Sender) {
  (void)Sender;
  const int iniciado = gDxMain.Iniciar();
  Application->OnIdle = VCL_METHOD(MyIdleHandler);
  const int creado = gDxMain.CrearDispositivo(Panel1->Handle, true, &gDevice);
  // CrearDispositivo stores the object before it calls CreateDevice, so this can hold even when
  // creado is E_FAIL.
  if (gDevice != nullptr) {
    gDevice->AsignarColorFondo(255, 0, 255);
    gDevice->AsignarCamara(0.0f, 0.0f, -4.0f);
    gDevice->AsignarProyeccion(kCerca, kLejosAlCrear, AspectoVentana(Form1->Width, Form1->Height),
                               kCampoVision);
  }
  AvisarSinDispositivo(iniciado, creado);
  CrearCuboPrueba();
}
