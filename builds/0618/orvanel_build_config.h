// What Orvanel-0618's records and classes hold, against Orvanel's (level/config). Its
// libraries put this folder first on the include path, so every shared header reads this.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

// Meshes carry no offset; the list has no BuscarOffset.
#define ORVANEL_MESH_OFFSET 0

// The moveable table is copied as stored: 18-byte records back to back.
#define ORVANEL_MOVEABLE_PACKED 1

// Only the 32-bit texture pages: trTextura has no flag and no 16-bit functions, dxMain no
// SoportaFormatoTextura.
#define ORVANEL_TEXTURES_16 0

// The device is never reset: no dxMain::ParametrosPresentacion, no dxDevice8::Reiniciar.
#define ORVANEL_DEVICE_RESET 0

// The test cube: dxDevice8::CrearTexturaArchivo and dxCuadradoTex::AsignarTexturaRect.
#define ORVANEL_TEXTURE_FILES 1

// The window: its list names meshes (no moveables), it has no mouse control and no "Spin
// Factor" field, and nothing is freed when it closes.
#define ORVANEL_MOVEABLES 0
#define ORVANEL_MOUSE_CONTROL 0
#define ORVANEL_TEARDOWN 0

// Planes 0.1 and 2000 at window creation (there is no device recovery, and no pan).
#define ORVANEL_NEAR_PLANE 0.1f
#define ORVANEL_FAR_PLANE_AT_START 2000.0f

#endif
