#include "Main.h"

#include "MainInternal.h"
#include "MainMesh.h"

using namespace viewer;

void __fastcall TForm1::ListBox1Click(TObject* Sender) {
  (void)Sender;
  // Only a line that names a mesh of a finished load selects.
  const int indice = ListBox1->ItemIndex;
  if (loadInProgress || gListaMesh == nullptr || gMouse == nullptr || indice < 0 ||
      indice >= gListaMesh->Cantidad())
    return;
  ReiniciarArrastre();
  gListaMesh->Obtener(indice, &gMeshActual);
  single_mesh::ApuntarCamara(gMeshActual);
  gBufferActual = gListaMesh->Buffer(ListBox1->ItemIndex);
  // One frame of the new mesh with the view values the last drags left; they reset after it.
  FormPaint(nullptr);
  if (spinTextBad) return;  // the frame was given up: the values stay until a frame is drawn
  ReiniciarValoresVista();
}
