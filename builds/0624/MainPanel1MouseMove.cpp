/*
 * Turns right-button drags into the zoom, pan and angle values FormPaint applies. Ctrl wins over
 * Shift; with neither, sideways movement turns about Y and vertical movement about X.
 */
#include "Main.h"

// Pans are ten times the drag state's, not twenty.
const float kFactorPan = 10.0f;

void __fastcall TForm1::Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  (void)Sender;
  if (!Shift.Contains(ssRight) || gMouse == nullptr) return;
  if (Shift.Contains(ssCtrl)) {
    gEscala = gMouse->ActualizarZoom(Y);
  } else if (Shift.Contains(ssShift)) {
    gPanX = gMouse->ActualizarPanX(X) * kFactorPan;
    gPanY = gMouse->ActualizarPanY(Y) * kFactorPan;
  } else {
    gRotY = gMouse->ActualizarAnguloX(X);
    gRotX = gMouse->ActualizarAnguloY(Y);
  }
}
