/*
 * Brings up Direct3D, the device on Panel1 and the mouse state, carrying on without a device if
 * none could be made.
 */
#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::FormCreate(TObject* Sender) {
  (void)Sender;
  // Set before Edit1 is parsed below, so that a text like 0.5 converts under any system locale.
  DecimalSeparator = '.';
  ThousandSeparator = ',';
  const int iniciado = gDxMain.Iniciar();
  Application->OnIdle = VCL_METHOD(MyIdleHandler);
  const int creado = gDxMain.CrearDispositivo(Panel1->Handle, true, &gDevice);
  if (gDevice != nullptr) {
    gDevice->AsignarColorFondo(255, 255, 255);
    gDevice->AsignarProyeccion(kCerca, kLejosAlCrear, AspectoVentana(Form1->Width, Form1->Height),
                               kCampoVision);
  }
  gMouse = new MouseD3D(static_cast<float>(StrToFloat(Edit1->Text)), kZoomInicial);
  tornDown = false;
  loadInProgress = false;
  spinTextBad = false;
  AvisarSinDispositivo(iniciado, creado);
}
