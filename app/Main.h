// The main window of the viewer and the program-wide state it works on.
#pragma once

#include <vcl.h>

// What this build's window and state hold (ORVANEL_MOVEABLES, ORVANEL_MOUSE_CONTROL,
// ORVANEL_TEARDOWN): the defaults are in level/config, a variant's header changes its own.
#include <orvanel_build_config.h>

#include "dxDevice8.h"
#include "dxMain.h"
#include "trMesh.h"
#include "trNivel.h"
#include "trTextura.h"

#if ORVANEL_MOVEABLES
#include "trMoveableD3D.h"
#endif
#if ORVANEL_MOUSE_CONTROL
#include "MouseD3D.h"
#define TFORM1_MOUSE_FIELDS VCL_FIELDS(Edit1, Label1)
#define TFORM1_MOUSE_METHODS VCL_METHODS(Panel1MouseMove, Panel1MouseUp)
#else
#define TFORM1_MOUSE_FIELDS
#define TFORM1_MOUSE_METHODS
#endif
#if ORVANEL_TEARDOWN
#define TFORM1_TEARDOWN_METHODS VCL_METHODS(Exit1Click, FormClose)
#else
#define TFORM1_TEARDOWN_METHODS
#endif

class TForm1 : public TForm {
  __published : TMainMenu* MainMenu1;
  TMenuItem* File1;
  TMenuItem* Open1;
  TMenuItem* N1;
  TMenuItem* Exit1;
  TPanel* Panel1;
  TProgressBar* ProgressBar1;
  TProgressBar* ProgressBar2;
  TGroupBox* GroupBox1;
  TGroupBox* GroupBox2;
  TListBox* ListBox1;
  TListBox* ListBox2;
  TListBox* ListBox3;
  TListBox* ListBox4;
  TOpenDialog* OpenDialog1;
#if ORVANEL_MOUSE_CONTROL
  TEdit* Edit1;
  TLabel* Label1;
#endif
  void __fastcall FormCreate(TObject* Sender);
  void __fastcall FormPaint(TObject* Sender);
  void __fastcall Open1Click(TObject* Sender);
  void __fastcall MyIdleHandler(TObject* Sender, bool& Done);
  void __fastcall ListBox1Click(TObject* Sender);
#if ORVANEL_TEARDOWN
  void __fastcall Exit1Click(TObject* Sender);
  void __fastcall FormClose(TObject* Sender, TCloseAction& Action);
#endif
#if ORVANEL_MOUSE_CONTROL
  void __fastcall Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void __fastcall Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
#endif

 public:
  __fastcall TForm1(TComponent* Owner);
  __fastcall TForm1(TComponent* Owner, int Dummy);
  __fastcall ~TForm1();

  // clang-format off
  VCL_PUBLISHED(TForm1,
      VCL_FIELDS(MainMenu1, File1, Open1, N1, Exit1, Panel1, ProgressBar1, ProgressBar2, GroupBox1, GroupBox2,
                 ListBox1, ListBox2, ListBox3, ListBox4, OpenDialog1)
      TFORM1_MOUSE_FIELDS
      VCL_METHODS(FormCreate, FormPaint, Open1Click, MyIdleHandler, ListBox1Click)
      TFORM1_TEARDOWN_METHODS
      TFORM1_MOUSE_METHODS)
  // clang-format on
};

extern PACKAGE TForm1* Form1;

extern dxMain gDxMain;
extern dxDevice8* gDevice;
extern trNivel gNivel;
extern trTextura* gTexturas;
extern Lista_Mesh* gListaMesh;
#if ORVANEL_MOVEABLES
extern trMoveableD3D** gMoveables;
extern trMoveableD3D* gMoveableActual;
#else
extern trMesh* gMeshActual;  // the mesh picked in the list; its centre aims the camera
#endif
extern dxBufferTextura* gBufferActual;
extern float gRotY;
#if ORVANEL_MOUSE_CONTROL
extern MouseD3D* gMouse;
extern float gRotX;
extern float gEscala;
extern float gPanX;
extern float gPanY;
#endif

#if ORVANEL_TEARDOWN
void LiberarRecursos();
#endif

// The projection's aspect for an outer size: the whole-number quotient of width by height, at
// least 1 so that a window narrower than tall still gets a usable projection.
float AspectoVentana(int ancho, int alto);
