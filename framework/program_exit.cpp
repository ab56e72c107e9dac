/*
 * Ends the process through std::exit, after calling an installed handler, which can prevent that
 * exit only by not returning, for example by throwing.
 */
#include "framework/program_exit.h"

#include <cstdlib>

namespace morvel {
namespace {

ExitHandler exit_handler = nullptr;

}  // namespace

void exit_program(int status) {
    if (exit_handler != nullptr) {
        exit_handler(status);
    }
    std::exit(status);
}

ExitHandler set_exit_handler(ExitHandler handler) {
    const ExitHandler previous = exit_handler;
    exit_handler = handler;
    return previous;
}

}  // namespace morvel
