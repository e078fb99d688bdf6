// What Orvanel-0624's records and window hold, against Orvanel's (level/config). Its libraries
// put this folder first on the include path, so every shared header reads this.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

// The level, its meshes, textures and device are Orvanel's.
#define ORVANEL_MESH_OFFSET 1
#define ORVANEL_MOVEABLE_PACKED 0
#define ORVANEL_TEXTURES_16 1
#define ORVANEL_DEVICE_RESET 1
#define ORVANEL_TEXTURE_FILES 0

// The list names single meshes: no trMoveableD3D, gMoveables or gMoveableActual; gMeshActual
// is the mesh picked.
#define ORVANEL_MOVEABLES 0
#define ORVANEL_MOUSE_CONTROL 1
#define ORVANEL_TEARDOWN 1

// Planes 0.1 (0x3DCCCCCD) and 1000 at window creation; pans ten times the drag state's.
#define ORVANEL_NEAR_PLANE 0.1f
#define ORVANEL_FAR_PLANE_AT_START 1000.0f
#define ORVANEL_PAN_FACTOR 10.0f

#endif
