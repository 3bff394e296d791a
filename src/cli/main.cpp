/*
 * Switches the console to UTF-8 output, then hands the arguments and standard streams to Run.
 */
#include <iostream>

#include "cli/app.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  quorrin::platform::UseUtf8Output();
  return quorrin::cli::Run(quorrin::platform::CommandLineArguments(argc, argv), std::cout,
                           std::cerr, quorrin::cli::ReadStandardInput);
}
