#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::ListBox1Click(TObject* Sender) {
  (void)Sender;
  // Only a line that names a built moveable selects: none while a load is half done.
  const int indice = ListBox1->ItemIndex;
  if (gMoveables == nullptr || gMouse == nullptr || indice < 0 || uint32_t(indice) >= numMoveables) return;
  ReiniciarArrastre();
  gMoveableActual = gMoveables[indice];
  ReiniciarValoresVista();
}
