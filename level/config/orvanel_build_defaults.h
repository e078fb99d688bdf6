// What a program's records, classes and window hold, as Orvanel has them: the one place of the
// defaults. Each program's orvanel_build_config.h starts from these and changes what differs.
#ifndef ORVANEL_BUILD_DEFAULTS_H
#define ORVANEL_BUILD_DEFAULTS_H

// trMesh keeps its byte offset in the mesh data, and Lista_Mesh looks meshes up by it.
#define ORVANEL_MESH_OFFSET 1

// trMoveable is read field by field into a padded record; 1: the table copied as it is stored,
// 18 bytes a record.
#define ORVANEL_MOVEABLE_PACKED 0

// The 16-bit texture set: trTextura's flag saying which set is in use, its 16-bit functions,
// and dxMain::SoportaFormatoTextura that chooses between them.
#define ORVANEL_TEXTURES_16 1

// Lost-device recovery: dxMain::ParametrosPresentacion and dxDevice8::Reiniciar.
#define ORVANEL_DEVICE_RESET 1

// Textures loaded from image files (dxDevice8::CrearTexturaArchivo) and quad coordinates from a
// texel rectangle (dxCuadradoTex::AsignarTexturaRect).
#define ORVANEL_TEXTURE_FILES 0

// The window. The list names moveables; 0: it names single meshes, and gMeshActual is the one
// picked.
#define ORVANEL_MOVEABLES 1
// Right-button drags under the "Spin Factor" field: MouseD3D, Edit1 and the view values.
#define ORVANEL_MOUSE_CONTROL 1
// File > Exit and closing the window free what the window holds (LiberarRecursos).
#define ORVANEL_TEARDOWN 1

// The projection's planes at window creation; a device recovery sets its far plane to 3000.
#define ORVANEL_NEAR_PLANE 1.0f
#define ORVANEL_FAR_PLANE_AT_START 3000.0f
// What a Shift drag's pan step is multiplied by.
#define ORVANEL_PAN_FACTOR 20.0f

#endif
