#include "Main.h"

// One frame per burst of messages: the loop then waits for the next one.
void __fastcall TForm1::MyIdleHandler(TObject* Sender, bool& Done) {
  Done = true;
  FormPaint(Sender);
}
