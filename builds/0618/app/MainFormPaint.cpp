#include "Main.h"

#include "dxBufferColor8.h"

// The picked mesh turns about its own Y axis by a thousandth of a radian a frame.
void __fastcall TForm1::FormPaint(TObject* Sender) {
  (void)Sender;
  gRotY = static_cast<float>(static_cast<double>(gRotY) + 0.001);
  if (gDevice == nullptr) return;
  gDevice->Limpiar(true);
  if (gBufferActual != nullptr) {
    gBufferActual->RotarY(gRotY);
    gDevice->DibujarBuffer(gBufferActual, 0);
  }
  gDevice->Presentar();
}
