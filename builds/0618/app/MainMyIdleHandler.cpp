#include "Main.h"

// Not done: the loop goes on at once, so frames follow one another while no message waits.
void __fastcall TForm1::MyIdleHandler(TObject* Sender, bool& Done) {
  Done = false;
  FormPaint(Sender);
}
