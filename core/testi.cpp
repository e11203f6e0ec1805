/*
 * Builds the two long texts that go with a level: the legal sanctions and the expected effects.
 * Each function finds the band of the level, then joins translated pieces with CR LF. The
 * sanctions are constants here, while the effects are read by number through the loader that the
 * caller passes in.
 */
#include "core/testi.h"

#include "core/conversioni.h"
#include "resources/strings/stringtable.h"

#include <array>
#include <optional>

namespace bevometro {

namespace {

constexpr std::string_view AcapoCrLf = "\r\n";

// Legal sanctions for driving under the influence, Italian highway code as of 2008.
constexpr double SogliaNeopatentati = 0.00001;
// Both upper limits belong to the band they close: exactly 0.8 is still the administrative
// sanction, and exactly 1.5 is still the band of Arresto.
constexpr double FineSanzioneAmministrativa = 0.8;
constexpr double FineAmmendaArresto = 1.5;

// The constants hold the Italian wording. Translation happens while a text is being built, so each
// call can use a different language.
constexpr std::string_view TitoloSanzioni = DaTradurre("SANZIONI");
// Said in every language but Italian, whose readers know whose law it is.
constexpr std::string_view LeggeItaliana = DaTradurre("Sono le sanzioni previste dalla legge italiana.");
constexpr std::string_view Nessuna = DaTradurre("N E S S U N A");
constexpr std::string_view Neopatentati = DaTradurre(
    "Ad eccezione dei neopatentati e conducenti professionali per i quali si prevede una sanzione "
    "amministrativa da 155 a 624 euro e decurtazione di 5 punti dalla patente. Nel caso in cui il conducente "
    "provochi un incidente, le sanzioni vengono raddoppiate");
constexpr std::string_view Amministrativa = DaTradurre(
    "Prevista sanzione amministrativa  che va da 500 e 2.000 €, decurtazione di 10 punti dalla patente  e "
    "sospensione della patente da 3 a 6 mesi. Nel caso in cui si provochi un incidente, la patente viene "
    "sospesa fino a 2 anni."
    "Per neopatentati e conducenti professionali  le  multe vanno dai 667 e 3.000 €, se non viene provocato "
    "alcun incidente, e dai 1.333 ai 6.000 € in caso di incidente, con sospensione della patente fino a 2 "
    "anni. Fermo del veicolo"
    " fino a 180 giorni salvo che il veicolo appartenga a persona estraneo all’illecito.");
constexpr std::string_view Arresto = DaTradurre(
    "Prevista ammenda che va da 800 a 3.200 €, la patente viene sospesa da 6 mesi a 1 anno e vengono  "
    "decurtati 10 punti dalla patente.  Inoltre è previsto l’arresto fino a 6 mesi. Fermo del veicolo fino a "
    "180 giorni  salvo che il "
    "veicolo appartenga a persona estraneo all’illecito.");
constexpr std::string_view Grave = DaTradurre(
    "Prevista ammenda che va da 1.500 a 6.000 €, arresto da 6 mesi a un anno, sospensione della patente di "
    "guida da uno a 2 anni, decurtazione di 10 punti dalla patente e confisca del veicolo, salvo che "
    "appartenga a persona estranea "
    "al reato. Tuttavia, se il veicolo appartiene a persona estranea al reato, è previsto per il guidatore "
    "il raddoppio della durata di sospensione della patente da un minimo di 2 anni ad un massimo di 4 anni. "
    "Per i conducenti  di "
    "autoveicoli di massa complessiva a pieno carico superiore a 3,5 t, ovvero in caso di recidiva nel "
    "biennio per gli altri conducenti prevista revoca della patente.");
constexpr std::string_view Notturno = DaTradurre(
    "L'ammenda è aumentata da un terzo alla metà quando il reato è commesso dopo le ore 22 e prima delle "
    "ore 7");

constexpr std::string_view HaiBevuto = DaTradurre("Hai bevuto: ");
// Appended as it is, without translation, since it holds no words.
constexpr std::string_view Riga = "================";
constexpr std::string_view TitoloEffetti = DaTradurre("Effetti del tuo tasso alcolico:");
constexpr std::string_view TitoloSensazioni = DaTradurre("SENSAZIONI PIU FREQUENTI");
constexpr std::string_view TitoloAbilita = DaTradurre("ABILITA' COMPROMESSE");
constexpr std::string_view Complimenti =
    DaTradurre("COMPLIMENTI!!\r\nNessuna alterazione del tuo stato psicofisico.");

// Effects of the blood alcohol level, from the Italian ministerial tables of 30 July 2008: each band
// holds the levels above its lower limit up to and including the next band's lower limit.
struct FasciaEffetti {
    // The lower limit itself is outside the band. The two numbers after it are passed to the
    // loader to get the band's texts.
    double oltre;
    int sensazioni;
    int abilita;
};

// The limits must stay in ascending order, because FasciaDi keeps the last band whose limit the
// level passes.
constexpr std::array<FasciaEffetti, 7> FasceEffetti = {{
    {0.0, 5, 6},
    {0.3, 7, 8},
    {0.5, 9, 10},
    {0.9, 11, 12},
    {1.6, 13, 14},
    {3.1, 15, 16},
    {4.0, 17, 18},
}};

constexpr double Millesimi = 1000;

// Goes through all the bands without stopping at the first match. A level of 0.5 passes 0.0 and
// 0.3 but not 0.5, so it gets texts 7 and 8, while 0.51 gets 9 and 10. A level of zero or less
// passes no limit and yields no band.
std::optional<FasciaEffetti> FasciaDi(double livello) {
    std::optional<FasciaEffetti> trovata;
    for (const FasciaEffetti& fascia : FasceEffetti) {
        if (livello > fascia.oltre) {
            trovata = fascia;
        }
    }
    return trovata;
}

} // namespace

std::string CaricaTestoIncorporato(int numero) {
    // Returning an owned string gives this function the signature of CaricaTesto, so it can be
    // passed to TestoEffetti as the loader.
    return std::string(TestoTabella(numero));
}

std::string TestoSanzioni(double livello, const Lingua& lingua) {
    std::string testo(lingua.Traduci(TitoloSanzioni));
    testo += AcapoCrLf;
    if (!lingua.Italiano()) {
        testo += lingua.Traduci(LeggeItaliana);
        testo += AcapoCrLf;
    }
    // The comparison includes the limit, in agreement with OltreIlLimite: at exactly 0.5 no
    // general sanction applies.
    if (livello <= SogliaGuida) {
        testo += lingua.Traduci(Nessuna);
        // The exception for new and professional drivers is added from just above zero, so that a
        // tiny remainder of a calculation does not bring it up.
        if (livello > SogliaNeopatentati) {
            testo += AcapoCrLf;
            testo += lingua.Traduci(Neopatentati);
        }
    } else if (livello <= FineSanzioneAmministrativa) {
        testo += lingua.Traduci(Amministrativa);
    } else if (livello <= FineAmmendaArresto) {
        testo += lingua.Traduci(Arresto);
        testo += AcapoCrLf;
        // The night increase applies to the ammenda, so it follows this band and the next but not
        // the administrative one.
        testo += lingua.Traduci(Notturno);
    } else if (livello > FineAmmendaArresto) {
        testo += lingua.Traduci(Grave);
        testo += AcapoCrLf;
        testo += lingua.Traduci(Notturno);
    }
    // A level that is not a number fails every comparison above, so only the heading is returned,
    // with the line on Italian law in other languages.
    return testo;
}

std::string TestoEffetti(double livello, std::string_view bevuto, const CaricaTesto& carica,
                         const Lingua& lingua) {
    // The test is made on thousandths: 0.0004 becomes 0.4 and rounds to 0, giving the
    // congratulation, while 0.0006 rounds to 1 and goes on to the effects.
    if (ArrotondaPari(livello * Millesimi) == 0) {
        return std::string(lingua.Traduci(Complimenti));
    }
    std::string testo(lingua.Traduci(HaiBevuto));
    testo += AcapoCrLf;
    // The list must already end in CR LF, as LeggiConteggi leaves it; otherwise the ruled line
    // would continue the last drink's line.
    testo += bevuto;
    testo += Riga;
    testo += AcapoCrLf;
    testo += lingua.Traduci(TitoloEffetti);
    testo += AcapoCrLf;
    testo += lingua.Traduci(TitoloSensazioni);
    testo += AcapoCrLf;
    // Looked up once for both sections, so sensations and abilities come from the same band.
    // Without a band the headings remain with nothing under them.
    const std::optional<FasciaEffetti> fascia = FasciaDi(livello);
    if (fascia) {
        // Loading, translating and appending stay in one statement: the loaded string is a
        // temporary, and a view of it kept for later would dangle.
        testo += lingua.Traduci(carica(fascia->sensazioni));
    }
    testo += AcapoCrLf;
    testo += lingua.Traduci(TitoloAbilita);
    testo += AcapoCrLf;
    if (fascia) {
        testo += lingua.Traduci(carica(fascia->abilita));
    }
    return testo;
}

} // namespace bevometro
