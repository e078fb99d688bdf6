// What Orvanel-0624's records and window hold: Orvanel's (level/config), but for the lines
// below. Its libraries put this folder first on the include path, so every shared header reads
// this.
#ifndef ORVANEL_BUILD_CONFIG_H
#define ORVANEL_BUILD_CONFIG_H

#include "../../level/config/orvanel_build_defaults.h"

// The list names single meshes: no trMoveableD3D, gMoveables or gMoveableActual; gMeshActual
// is the mesh picked.
#undef ORVANEL_MOVEABLES
#define ORVANEL_MOVEABLES 0

// Planes 0.1 (0x3DCCCCCD) and 1000 at window creation; pans ten times the drag state's.
#undef ORVANEL_NEAR_PLANE
#define ORVANEL_NEAR_PLANE 0.1f
#undef ORVANEL_FAR_PLANE_AT_START
#define ORVANEL_FAR_PLANE_AT_START 1000.0f
#undef ORVANEL_PAN_FACTOR
#define ORVANEL_PAN_FACTOR 10.0f

#endif
