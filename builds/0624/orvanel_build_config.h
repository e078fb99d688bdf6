// What Orvanel-0624's records and window hold, against Orvanel's (level/config). Its libraries
// put this folder first on the include path, so every shared header reads this.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

#define ORVANEL_BUILD_NAME "Orvanel-0624"

// The level, its meshes, textures and device are Orvanel's.
#define ORVANEL_MESH_OFFSET 1
#define ORVANEL_MOVEABLE_PACKED 0
#define ORVANEL_TEXTURES_16 1
#define ORVANEL_DEVICE_RESET 1
#define ORVANEL_TEXTURE_FILES 0

// The list names single meshes: no trMoveableD3D, gMoveables or gMoveableActual; gMeshActual
// is the mesh picked.
#define ORVANEL_MOVEABLES 0

#endif
