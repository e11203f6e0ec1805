/*
 * Runs the command line tool in memory once for each typed weight of a shared list and checks its
 * exit status, output and error text. Each case says either which number the weight counts as, or
 * that it is refused. An accepted weight is compared with a second run given that plain number, so
 * no expected JSON is spelled out here.
 */
#include "tests/comune/pesi_digitati.h"
#include "tools/calc/cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bevometro::calc {
namespace {

const FormatSettings Punto{"."};

struct Risultato {
    int stato;
    std::string out;
    std::string err;
};

Risultato ConPeso(const std::string& peso) {
    // Without --ultimo and --ancora nothing in the JSON depends on the present moment, so two runs
    // can be compared byte for byte.
    const std::vector<std::string> argomenti = {"--uomo", "--vuoto",  "--peso", peso,
                                                "3=2",    "vino=1.5", "--json"};
    std::ostringstream out;
    std::ostringstream err;
    const int stato = Esegui(argomenti, Punto, out, err);
    return {stato, out.str(), err.str()};
}

// The message as the tool writes it: its name first, control characters escaped to keep one line.
std::string RigaDiErrore(const std::string& messaggio) {
    std::string riga = "bevometro-calc: ";
    for (const char c : messaggio) {
        // Where char is signed, a UTF-8 byte above 0x7F would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            riga += "\\n";
        } else if (c == '\r') {
            riga += "\\r";
        } else if (c == '\t') {
            riga += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr char esadecimali[] = "0123456789abcdef";
            riga += std::string("\\x") + esadecimali[byte >> 4] + esadecimali[byte & 0xF];
        } else {
            riga += c;
        }
    }
    return riga + " (try --help)\n";
}

class PesoDaRigaDiComando : public testing::TestWithParam<test::PesoDigitato> {};

TEST_P(PesoDaRigaDiComando, DaLoStessoEsitoDelNumeroOLoStato2ConIlMessaggio) {
    const auto& caso = GetParam();
    const Risultato r = ConPeso(caso.testo);
    // Zero and negative numbers are refused with a wording of the tool's own, so just its start is
    // checked. std::stoll throws outside the range of long long, so comeSeFosse has to fit it.
    if (caso.comeSeFosse && std::stoll(*caso.comeSeFosse) <= 0) {
        EXPECT_EQ(r.stato, EsitoInputErrato);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("bevometro-calc: invalid weight ")) << r.err;
        return;
    }
    if (caso.comeSeFosse) {
        const Risultato atteso = ConPeso(*caso.comeSeFosse);
        // Stops the case here when the reference run fails, since its output would then prove
        // nothing.
        ASSERT_EQ(atteso.stato, EsitoOk);
        EXPECT_EQ(r.stato, EsitoOk);
        EXPECT_EQ(r.out, atteso.out);
        EXPECT_EQ(r.err, "");
        return;
    }
    EXPECT_EQ(r.stato, EsitoInputErrato);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, RigaDiErrore(test::MessaggioPesoErrato(caso.testo)));
}

INSTANTIATE_TEST_SUITE_P(BevometroCalc, PesoDaRigaDiComando, testing::ValuesIn(test::PesiDigitati()),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace bevometro::calc
