// Lost-device recovery, a unit of its own: Orvanel-0618 never resets and leaves it out.
#include "dxDevice8.h"

int dxDevice8::Reiniciar(D3DPRESENT_PARAMETERS parametros) {
  if (Dispositivo == nullptr) return E_FAIL;
  // Managed textures and vertex buffers survive; the caller sets projection and camera again.
  Dispositivo->Reset(&parametros);
  return 0;
}
