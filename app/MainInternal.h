// What the units of Main share besides the program-wide globals of Main.h: the viewer's
// constants, the state that keeps a load, a frame and the teardown from stepping on each other,
// and the helpers that free a level's drawable objects.
#pragma once

#include <cstdint>
#include <string>

#include <orvanel_build_config.h>

namespace viewer {

// The planes at window creation are the build's; a device recovery sets the far plane to 3000 in
// every build.
const float kCerca = ORVANEL_NEAR_PLANE;
const float kLejosAlCrear = ORVANEL_FAR_PLANE_AT_START;
const float kLejos = 3000.0f;
const float kCampoVision = 0.78539819f;  // pi / 4 as a float
const float kDistanciaCamara = 700.0f;
const float kZoomInicial = 6.0f;
#if ORVANEL_MOUSE_CONTROL
const float kFactorPan = ORVANEL_PAN_FACTOR;
#endif

// Set while Open1Click runs: its message boxes let the window's events in while the level is
// half built.
extern bool loadInProgress;
// Set once the window has closed; a load interrupted by closing the window stops there.
extern bool tornDown;
// The last "Spin Factor" text whose conversion error was shown; the box comes once per text.
extern std::string lastBadSpinText;
extern bool spinTextBad;
#if ORVANEL_MOVEABLES
// Entries of gMoveables, so that every moveable is freed with the array.
extern uint32_t numMoveables;
void LiberarMoveables();
#endif

// Shows the open dialog with its title and filter; true and the chosen path when the user
// pressed OK.
bool PedirNivel(TOpenDialog* dialogo, std::string& nombre);

// Marks a load as under way for as long as it lives.
struct CargaEnCurso {
  CargaEnCurso() { loadInProgress = true; }
  ~CargaEnCurso() { loadInProgress = false; }
  CargaEnCurso(const CargaEnCurso&) = delete;
  CargaEnCurso& operator=(const CargaEnCurso&) = delete;
};

// Frees the mesh list with its buffers, the moveables (or forgets the picked mesh) and the
// textures, in that order: the buffers draw with the textures.
void LiberarEscena();

// What the frame draws between the clear and the present, and the camera that a device recovery
// sets back: a unit of their own (MainVista.cpp), which Orvanel-0624 replaces.
void DibujarVista();
void RestaurarCamara();

// Reads the chosen file and parses its meshes into gListaMesh (freed before by the caller). A
// file that cannot be read, or one without mesh data, leaves gNivel as it was: the user is told,
// and then that level is parsed again. False when there is no mesh list to show (the user has
// been told) or the window closed meanwhile.
bool CargarMeshes(const std::string& nombre);

#if ORVANEL_MOUSE_CONTROL
// Hands the number in the "Spin Factor" text to gMouse. A text that is not a number raises the
// conversion error, once per text; false means the frame is to be given up.
bool AsignarSpinFactorDe(const std::string& texto);

// What a pick resets: the drag state (any drag ends, zoom back to the start), and the view
// values (no pan, no turn, the starting zoom).
void ReiniciarArrastre();
void ReiniciarValoresVista();
#endif

// The float view values as the drawing takes them: truncated toward zero. Out of range gives
// the lowest int, as the processor's own conversion does, instead of undefined behaviour.
int32_t Truncar(float v);

// A message box with no owner, the empty caption and OK.
void Aviso(const char* texto);

// After the window's creation: tells the user when Direct3D (iniciado) or its device (creado)
// could not be made.
void AvisarSinDispositivo(int iniciado, int creado);

}  // namespace viewer
