// The command line as anyone could type it: any arguments end with status 0 and a result, or status 2
// and a message on standard error; nothing escapes.
#include "tests/fuzz/comune/utf8.h"
#include "tools/calc/cli.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace bevometro;

const FormatSettings Separatori[] = {{"."}, {","}};

void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "calc_cli fuzz: %s\n", cosa);
        std::abort();
    }
}

// The arguments as a shell passes them: the bytes between NULs.
std::vector<std::string> Argomenti(std::string_view dati) {
    std::vector<std::string> argomenti;
    if (dati.empty()) {
        return argomenti;
    }
    while (true) {
        const std::size_t nul = dati.find('\0');
        argomenti.emplace_back(dati.substr(0, nul));
        if (nul == std::string_view::npos) {
            return argomenti;
        }
        dati.remove_prefix(nul + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> argomenti =
        Argomenti(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const FormatSettings& fmt : Separatori) {
        std::ostringstream out;
        std::ostringstream err;
        const int stato = calc::Esegui(argomenti, fmt, out, err);
        if (stato == calc::EsitoOk) {
            Verifica(err.str().empty(), "a success wrote to standard error");
            Verifica(!out.str().empty() && out.str().ends_with('\n'), "a success wrote no whole line");
            Verifica(fuzz::Utf8Valido(out.str()), "the result is not valid UTF-8");
        } else {
            Verifica(stato == calc::EsitoInputErrato, "an exit status other than 0 or 2");
            Verifica(out.str().empty(), "a failure wrote to standard output");
            Verifica(err.str().size() > 1 && err.str().ends_with('\n'), "a failure gave no message");
        }
    }
    return 0;
}
