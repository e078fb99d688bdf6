#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::ListBox1Click(TObject* Sender) {
  (void)Sender;
  // Only a line that names a built moveable selects: none while a load is half done.
  const int indice = ListBox1->ItemIndex;
  if (gMoveables == nullptr || gMouse == nullptr || indice < 0 || uint32_t(indice) >= numMoveables) return;
  gMouse->Reiniciar();
  gMouse->AsignarZoom(kZoomInicial);
  gMoveableActual = gMoveables[indice];
  gPanX = 0.0f;
  gPanY = 0.0f;
  gRotY = 0.0f;
  gRotX = 0.0f;
  gEscala = kZoomInicial;
}
