#include <iostream>

#include "cli/app.h"

int main(int argc, char** argv) {
  return quorrin::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
