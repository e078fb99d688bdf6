// What Orvanel-0618's records and classes hold: Orvanel's (level/config), but for the lines
// below. Its libraries put this folder first on the include path, so every shared header reads
// this.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

#include "../../level/config/orvanel_build_defaults.h"

// Meshes carry no offset; the list has no BuscarOffset.
#undef ORVANEL_MESH_OFFSET
#define ORVANEL_MESH_OFFSET 0

// The moveable table is copied as stored: 18-byte records back to back.
#undef ORVANEL_MOVEABLE_PACKED
#define ORVANEL_MOVEABLE_PACKED 1

// Only the 32-bit texture pages: trTextura has no flag and no 16-bit functions, dxMain no
// SoportaFormatoTextura.
#undef ORVANEL_TEXTURES_16
#define ORVANEL_TEXTURES_16 0

// The device is never reset: no dxMain::ParametrosPresentacion, no dxDevice8::Reiniciar.
#undef ORVANEL_DEVICE_RESET
#define ORVANEL_DEVICE_RESET 0

// The test cube: dxDevice8::CrearTexturaArchivo and dxCuadradoTex::AsignarTexturaRect.
#undef ORVANEL_TEXTURE_FILES
#define ORVANEL_TEXTURE_FILES 1

// The window: its list names meshes (no moveables), it has no mouse control and no "Spin
// Factor" field, and nothing is freed when it closes.
#undef ORVANEL_MOVEABLES
#define ORVANEL_MOVEABLES 0
#undef ORVANEL_MOUSE_CONTROL
#define ORVANEL_MOUSE_CONTROL 0
#undef ORVANEL_TEARDOWN
#define ORVANEL_TEARDOWN 0

// Planes 0.1 and 2000 at window creation (there is no device recovery).
#undef ORVANEL_NEAR_PLANE
#define ORVANEL_NEAR_PLANE 0.1f
#undef ORVANEL_FAR_PLANE_AT_START
#define ORVANEL_FAR_PLANE_AT_START 2000.0f

#endif
