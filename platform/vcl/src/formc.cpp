// Build step of vcl_add_form: checks a form file and writes the C++ source that embeds it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <vcl/formfile.h>

// Reads, checks and only then writes, so a malformed form file produces no output. Exits with 2
// for wrong usage and 1 for a file that cannot be read, checked or written.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vcl_formc <form file> <name to report> <output.cpp> <symbol>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  try {
    vcl::CheckFormFile(argv[1], text);
  } catch (const Exception& e) {
    std::cerr << e.Message.c_str() << "\n";
    return 1;
  }
  std::ostringstream out;
  out << "// Generated from " << argv[2] << " by vcl_formc.\n#include <vcl/formfile.h>\n\nnamespace {\n"
      << "const char kText[] = {";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    // Bytes go out as signed decimals, so quotes, newlines and bytes above 127 need no escaping:
    // 0xE9 becomes -23.
    out << ' ' << int(static_cast<signed char>(text[i])) << ',';
  }
  // The final 0 ends kText as a C string. kRegistration is a namespace-scope object, so its
  // constructor runs without being called.
  out << " 0};\nconst vcl::FormFileRegistration kRegistration(\"" << argv[2]
      << "\", kText);\n}  // namespace\n"
      << "// What a program that links this from a library names to take it in.\nextern \"C\" {\nextern "
         "const char "
      << argv[4] << ";\nconst char " << argv[4] << " = 0;\n}\n";
  std::ofstream o(argv[3], std::ios::binary);
  o << out.str();
  if (!o) {
    std::cerr << argv[3] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
