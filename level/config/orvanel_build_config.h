// What this program's records and classes hold. This is Orvanel's; a variant program puts a
// header of the same name ahead of this folder on its include path, and shared headers take it
// with <orvanel_build_config.h>, so that the include path decides.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

#define ORVANEL_BUILD_NAME "Orvanel"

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

#endif
