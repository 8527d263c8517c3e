// Writes the operation table's reference page (run at build time):
//   write_operation_reference OUTPUT.html
#include <cstdio>
#include <fstream>

#include "driver/operation_reference.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_operation_reference OUTPUT.html\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << vesperin::driver::OperationReferenceHtml();
  return out.good() ? 0 : 1;
}
