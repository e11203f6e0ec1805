/*
 * Checks the rows that tell what one more unit of a drink would do: the level it would bring,
 * whether that is over the chosen limit, and how long the wait would be to get under it again.
 * Entry texts built by Voci go through UnAltroDa, which parses the weight and the counts and hands
 * them to UnAltro. The parameterized test compares the rows with full runs of Calcola, so that the
 * two paths cannot drift apart. The other tests pin worked values, the written row, the weights
 * that give no rows and the minute at which the level counts as zero.
 */
#include "core/ancora.h"
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/quando.h"
#include "core/stima.h"
#include "tests/comune/fusi.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace bevometro {
namespace {

using namespace std::chrono_literals;

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};
// 23:00 on 15 December 2026, in Rome.
const Momento Sera = test::ARoma(2026, 12, 15, 23, 0);

// Starts from the zero entries and rewrites one, so the label that ComponiVoce keeps is the
// catalogue's. `bevanda` counts from 0 and must be below NumeroBevande, as the array access does
// not check it.
std::array<std::string, NumeroBevande> Voci(const FormatSettings& fmt, int bevanda, double quantita) {
    std::array<std::string, NumeroBevande> voci = VociIniziali();
    voci[std::size_t(bevanda)] = ComponiVoce(voci[std::size_t(bevanda)], quantita, fmt);
    return voci;
}

// One more of each drink for the person that a weight text describes, from the counts that `voci` hold.
std::optional<std::vector<UnAltroBicchiere>> UnAltroDa(const RichiestaCalcolo& richiesta,
                                                       const FormatSettings& fmt) {
    // A text such as "abc" throws EConvertError here, before the test for special weights.
    const std::int32_t pesoKg = StrToInt(richiesta.pesoTesto);
    if (pesoKg >= PesoSpeciale) {
        return std::nullopt;
    }
    std::string bevuto;
    // A weight of 0 or -70 is below PesoSpeciale and gets this far, so PesoNonValido comes out of
    // these calls. The text gathered in `bevuto` is dropped: the rows need the counts alone.
    return UnAltro({richiesta.uomo, richiesta.pieno, pesoKg}, LeggiConteggi(richiesta.voci, fmt, bevuto),
                   richiesta.limite);
}

struct CasoUnAltro {
    const char* nome;
    bool uomo;
    bool pieno;
    const char* peso;
    int bevanda;
    double quantita;
};

class UnAltroComeUnCalcolo : public testing::TestWithParam<CasoUnAltro> {};

// Each row is what the calculate command gives with that drink counted once more: the same level, the
// red picture exactly when the row is over the limit, and the time that "quando" gives for that level.
TEST_P(UnAltroComeUnCalcolo, SottoEntrambiILimiti) {
    const CasoUnAltro& caso = GetParam();
    for (const FormatSettings& fmt : {Punto, Virgola}) {
        for (const Limite limite : {Limite::Ordinario, Limite::Zero}) {
            SCOPED_TRACE(fmt.decimalSeparator + (limite == Limite::Zero ? " 0.0" : " 0.5"));
            const auto voci = Voci(fmt, caso.bevanda, caso.quantita);
            const auto righe = UnAltroDa({caso.peso, caso.uomo, caso.pieno, voci, limite}, fmt);
            ASSERT_TRUE(righe.has_value());
            ASSERT_EQ(righe->size(), std::size_t(NumeroBevande));
            std::string bevutoCalcolo;
            EXPECT_EQ(Calcola({caso.peso, caso.uomo, caso.pieno, voci, limite}, fmt, CaricaTestoIncorporato,
                              bevutoCalcolo)
                          .unAltro,
                      righe)
                << "the calculation carries the rows";
            for (int i = 0; i < NumeroBevande; ++i) {
                auto conUnAltro = voci;
                // The count is read back and written one higher, so 1.5 becomes 2.5 while the
                // other drinks keep theirs.
                conUnAltro[std::size_t(i)] =
                    ComponiVoce(voci[std::size_t(i)], LeggiQuantita(voci[std::size_t(i)], fmt) + 1, fmt);
                std::string bevuto;
                const EsitoCalcolo esito = Calcola({caso.peso, caso.uomo, caso.pieno, conUnAltro, limite},
                                                   fmt, CaricaTestoIncorporato, bevuto);
                const UnAltroBicchiere& riga = (*righe)[std::size_t(i)];
                EXPECT_EQ(riga.bevanda, i);
                // The doubles are compared without a tolerance, so a sum taken in another order
                // could already fail here.
                EXPECT_EQ(riga.livello, *esito.livello) << i;
                EXPECT_EQ(riga.oltreIlLimite, esito.immagine == "ROSSO") << i;
                const auto tempi = QuandoGuidare(riga.livello);
                ASSERT_TRUE(tempi.has_value());
                // The wait depends on the limit: down to zero under Limite::Zero, down to the
                // ordinary limit otherwise. A row that is not over its limit carries nullopt
                // instead.
                const std::int64_t minuti =
                    limite == Limite::Zero ? tempi->minutiAZero : tempi->minutiSottoLimite;
                EXPECT_EQ(riga.minutiSottoLimite,
                          riga.oltreIlLimite ? std::optional<std::int64_t>(minuti) : std::nullopt)
                    << i;
            }
        }
    }
}

// The lambda names the tests after `nome`, so the names must be unique and made of characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Casi, UnAltroComeUnCalcolo,
                         testing::Values(CasoUnAltro{"NessunaBevanda", true, false, "75", 0, 0},
                                         CasoUnAltro{"DonnaPiena50", false, true, "50", 2, 1},
                                         CasoUnAltro{"MezziEInterpolazione", false, false, "62", 5, 1.5},
                                         CasoUnAltro{"UomoPesante", true, true, "120", 11, 3}),
                         [](const testing::TestParamInfo<CasoUnAltro>& info) { return info.param.nome; });

TEST(UnAltro, UnaBirraNormaleInPiuComeNellEsempio) {
    // A woman of 50 kg, full stomach, who has had one "Birra normale": a second gives 0.58 g/L.
    const auto voci = Voci(Punto, 2, 1);
    const auto ordinario = UnAltroDa({"50", false, true, voci, Limite::Ordinario}, Punto);
    ASSERT_TRUE(ordinario.has_value());
    const UnAltroBicchiere& birra = (*ordinario)[2];
    EXPECT_NEAR(birra.livello, 0.58, 1e-12);
    EXPECT_TRUE(birra.oltreIlLimite);
    // 150 minutes from 23:00 pass midnight, hence "domani alle 01:30" below.
    EXPECT_EQ(birra.minutiSottoLimite, 150);
    EXPECT_EQ(
        ScriviUnAltro(birra, Punto, Sera, test::FusoRoma()),
        (RigaUnAltro{"Birra normale 5%vol", "0.580 g/L", "oltre il limite", "sotto domani alle 01:30"}));

    // The first beer counts 0.29 and an alcohol-free one adds 0.03. The sum, 0.320, is under 0.5,
    // so the last two texts of the row stay empty.
    const UnAltroBicchiere& analcolica = (*ordinario)[0];
    EXPECT_FALSE(analcolica.oltreIlLimite);
    EXPECT_EQ(ScriviUnAltro(analcolica, Virgola, Sera, test::FusoRoma()),
              (RigaUnAltro{"Birra analcolica 0.5%vol", "0,320 g/L", "", ""}));

    const auto zero = UnAltroDa({"50", false, true, voci, Limite::Zero}, Punto);
    ASSERT_TRUE(zero.has_value());
    // The same 0.58 g/L needs 450 minutes to reach zero, seven and a half hours from 23:00, hence
    // 06:30.
    EXPECT_EQ((*zero)[2].minutiSottoLimite, 450);
    EXPECT_TRUE((*zero)[0].oltreIlLimite) << "any level is over the 0.0 limit";
    EXPECT_EQ(ScriviUnAltro((*zero)[2], Punto, Sera, test::FusoRoma()).Riga(),
              "Birra normale 5%vol: 0.580 g/L, oltre il limite: sotto domani alle 06:30");
}

TEST(UnAltro, NessunaRigaPerUnPesoSpecialeEErroreComeIlCalcolo) {
    const auto voci = VociIniziali();
    for (const char* peso : {"900", "901", "904", "99999"}) {
        EXPECT_EQ(UnAltroDa({peso, true, true, voci, Limite::Ordinario}, Punto), std::nullopt) << peso;
    }
    // 899 is the last weight that gets rows; from 900 up the answer is nullopt and not an error.
    EXPECT_TRUE(UnAltroDa({"899", true, true, voci, Limite::Ordinario}, Punto).has_value());
    EXPECT_THROW(UnAltroDa({"abc", true, true, voci, Limite::Ordinario}, Punto), EConvertError);
    for (const char* peso : {"0", "-70"}) {
        EXPECT_THROW(UnAltroDa({peso, true, true, voci, Limite::Ordinario}, Punto), PesoNonValido) << peso;
    }
}

TEST(SopraZeroDopo, FinoAlTempoAZero) {
    // 0.580 g/L reaches 0.0 g/L 450 minutes after the last drink.
    EXPECT_TRUE(SopraZeroDopo(0.58, 0));
    EXPECT_TRUE(SopraZeroDopo(0.58, 449));
    // The boundary belongs to zero: the answer is still true at 449 minutes and false at 450.
    EXPECT_FALSE(SopraZeroDopo(0.58, 450));
    EXPECT_FALSE(SopraZeroDopo(0, 0));
    EXPECT_TRUE(SopraZeroDopo(150, 100000)) << "beyond any estimate, still there";
    EXPECT_FALSE(SopraZeroDopo(-1, 0));
}

} // namespace
} // namespace bevometro
