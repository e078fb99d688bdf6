// The process entry point of a program on the class library: the program's WinMain.
#include <string>

#include <windows.h>

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, &commandLine[0], SW_SHOWNORMAL);
}
