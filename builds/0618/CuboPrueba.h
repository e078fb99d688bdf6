// The start-up test cube: four faces of a cube textured from "j.bmp" in the working directory,
// put in one buffer and uploaded. Nothing draws it.
#pragma once

#include <d3d8.h>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "dxPoligono.h"

extern dxBufferTextura* gBufferPrueba;     // owns the faces
extern IDirect3DTexture8* gTexturaPrueba;  // null when "j.bmp" did not load
extern dxCuadradoTex* gCuadradoPrueba;     // the face last built

extern dxDevice8* gDevice;  // the viewer's device, defined with the main window

// Builds and uploads the cube on gDevice; when the image does not load it says so in a box
// and builds the faces untextured. Run once, after the device exists.
void CrearCuboPrueba();
