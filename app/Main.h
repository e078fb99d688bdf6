// The main window of the viewer and the program-wide state it works on.
#pragma once

#include <vcl.h>

#include "MouseD3D.h"
#include "dxDevice8.h"
#include "dxMain.h"
#include "trMesh.h"
#include "trMoveableD3D.h"
#include "trNivel.h"
#include "trTextura.h"

// Orvanel-0624 shows single meshes and has no moveables: its configuration header sets this to 0.
#ifndef ORVANEL_MOVEABLES
#define ORVANEL_MOVEABLES 1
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
  TEdit* Edit1;
  TLabel* Label1;
  void __fastcall FormCreate(TObject* Sender);
  void __fastcall FormPaint(TObject* Sender);
  void __fastcall Open1Click(TObject* Sender);
  void __fastcall MyIdleHandler(TObject* Sender, bool& Done);
  void __fastcall ListBox1Click(TObject* Sender);
  void __fastcall Exit1Click(TObject* Sender);
  void __fastcall FormClose(TObject* Sender, TCloseAction& Action);
  void __fastcall Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void __fastcall Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 public:
  __fastcall TForm1(TComponent* Owner);
  __fastcall TForm1(TComponent* Owner, int Dummy);
  __fastcall ~TForm1();

  VCL_PUBLISHED(TForm1,
                VCL_FIELDS(MainMenu1, File1, Open1, N1, Exit1, Panel1, ProgressBar1, ProgressBar2, GroupBox1,
                           GroupBox2, ListBox1, ListBox2, ListBox3, ListBox4, OpenDialog1, Edit1, Label1)
                    VCL_METHODS(FormCreate, FormPaint, Open1Click, MyIdleHandler, ListBox1Click, Exit1Click,
                                FormClose, Panel1MouseMove, Panel1MouseUp))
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
#endif
extern MouseD3D* gMouse;
extern dxBufferTextura* gBufferActual;
extern float gRotY;
extern float gRotX;
extern float gEscala;
extern float gPanX;
extern float gPanY;

void LiberarRecursos();

// The projection's aspect for an outer size: the whole-number quotient of width by height, at
// least 1 so that a window narrower than tall still gets a usable projection.
float AspectoVentana(int ancho, int alto);
