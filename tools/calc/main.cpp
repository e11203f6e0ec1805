#include "tools/calc/cli.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    // A reader that goes away (a closed pipe) is a failed write, reported as one, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> argomenti(argv + 1, argv + argc);
    try {
        return bevometro::calc::Esegui(argomenti, bevometro::calc::FormatoDelLocale(), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "bevometro-calc: " << e.what() << '\n';
        return 1;
    }
}
