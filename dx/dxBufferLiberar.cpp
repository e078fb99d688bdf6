// The release step of the buffer's destructor, in a unit of its own.
#include "dxBufferColor8.h"

void dxBufferColor8::LiberarArreglos() {
  delete[] VerticesColor;
  delete[] BanderasPrim;
  VerticesColor = nullptr;
  BanderasPrim = nullptr;
}

// Run from the base destructor, the call below reaches only the base's arrays: the textured
// buffer's destructor has freed its own by then.
void dxBufferColor8::Liberar() {
  if (VertexBuffer != nullptr) {
    VertexBuffer->Release();
    VertexBuffer = nullptr;
  }
  LiberarArreglos();
  // What the store holds goes with it, all at once; only what it does not hold is walked to.
  if (fuera_ == 0) Lista = nullptr;
  while (Lista != nullptr) {
    dxNodoPoligono* nodo = Lista;
    Lista = nodo->Siguiente;
    if (!store_.Holds(nodo->Poligono)) delete nodo->Poligono;
    if (!store_.Holds(nodo)) delete nodo;
  }
  store_.Reserve(0);
  fuera_ = 0;
  NumTriangulos = NumCuadrados = 0;
  Cambios = false;
}
