#include "app/avvio.h"

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> argomenti(argv + 1, argv + argc);
    if (!argomenti.empty()) {
        // The program ends after answering: a reader that went away is a failed write, not a death.
        std::signal(SIGPIPE, SIG_IGN);
        return bevometro::RispondiAgliArgomenti(argomenti, std::cout, std::cerr);
    }
    return bevometro::AvviaBevometro();
}
