// tilekeep-sim: one headless match on the virtual clock; see `tilekeep-sim --help`.
#include <iostream>

#include "app/sim/runner/SimMatch.h"

int main(int argc, char** argv) {
    return Sim::SimMain(argc, argv, std::cout, std::cerr);
}
