// The release step of the buffer's destructor, in a unit of its own.
#include "dxBufferColor8.h"

void dxBufferColor8::Liberar() {
  if (VertexBuffer != nullptr) {
    VertexBuffer->Release();
    VertexBuffer = nullptr;
  }
  delete[] VerticesColor;
  delete[] BanderasPrim;
  VerticesColor = nullptr;
  BanderasPrim = nullptr;
  while (Lista != nullptr) {
    dxNodoPoligono* nodo = Lista;
    Lista = nodo->Siguiente;
    delete nodo->Poligono;
    delete nodo;
  }
}
