/*
 * Holds an INI document as one string and reads, edits and rebuilds it by scanning. Each pass asks
 * RigaDa for a line, lets Analizza classify its text, then continues from where the next line
 * starts; no index is kept between calls. Edits change the string itself, so offsets and views
 * taken before an edit must not be used after it. Line endings stay as read, or a bare LF for
 * added lines, until Testo writes CR LF for them all.
 */
#include "settings/ini.h"

#include "core/conversioni.h"

#include <algorithm>
#include <stdexcept>

namespace bevometro {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view FineRiga = "\r\n";
constexpr std::string_view Blank = " \t";

enum class Tipo { Vuota, Commento, Sezione, Chiave, Altro };

// The name is a view into the line analysed, good only while that text is neither changed nor
// freed. The value's offset counts from the start of the untrimmed line and means something only
// for a Chiave.
struct Analisi {
    Tipo tipo = Tipo::Altro;
    std::string_view nome;
    std::size_t inizioValore = 0;
};

// The order of the tests decides: ";a=1" is a comment and "[a=b]" a section, since both are judged
// before '=' is looked for. For " Nome = 5" the '=' is at 6, so the name is "Nome" and the value
// starts at 7, its leading blank included.
Analisi Analizza(std::string_view riga) {
    const std::string_view rifilata = Rifila(riga);
    if (rifilata.empty()) {
        return {Tipo::Vuota, {}, 0};
    }
    if (rifilata.front() == ';' || rifilata.front() == '#') {
        return {Tipo::Commento, {}, 0};
    }
    // Whatever follows the ']' is ignored here: "[a] x" opens section "a". Without a ']' the line
    // falls through to the key test, so "[a=1" is a key named "[a".
    if (rifilata.front() == '[') {
        const auto chiusa = rifilata.find(']');
        if (chiusa != std::string_view::npos) {
            return {Tipo::Sezione, Rifila(rifilata.substr(1, chiusa - 1)), 0};
        }
    }
    // Searched in the whole line, not in the trimmed one, because callers apply the offset to the
    // line as it stands in memoria_.
    const auto uguale = riga.find('=');
    if (uguale != std::string_view::npos) {
        const std::string_view nome = Rifila(riga.substr(0, uguale));
        if (!nome.empty()) {
            return {Tipo::Chiave, nome, uguale + 1};
        }
    }
    return {Tipo::Altro, {}, 0};
}

void Verifica(bool condizione, const char* motivo) {
    if (!condizione) {
        throw std::invalid_argument(motivo);
    }
}

bool SenzaACapo(std::string_view testo) {
    return testo.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

// The result is a view into the argument, not a copy. Text of blanks alone returns early, since
// substr would throw for a start of npos.
std::string_view Rifila(std::string_view testo) {
    const auto inizio = testo.find_first_not_of(Blank);
    if (inizio == std::string_view::npos) {
        return {};
    }
    const auto fine = testo.find_last_not_of(Blank);
    return testo.substr(inizio, fine - inizio + 1);
}

// The mark is taken off before any line is analysed; left in, it would stand before a '[' on the
// first line and hide that section.
IniFile::IniFile(std::string_view testo) {
    if (testo.starts_with(Bom)) {
        bom_ = true;
        testo.remove_prefix(Bom.size());
    }
    memoria_.assign(testo);
}

// The start given must be 0 or the `fine` of an earlier line. In "a=1\r\nb=2" the line from 0 has
// length 3 and `fine` 5; the one from 5 has length 3 and `fine` 8, the size, where the next call
// returns none and ends the loop.
std::optional<IniFile::Riga> IniFile::RigaDa(std::size_t inizio) const {
    if (inizio >= memoria_.size()) {
        return std::nullopt;
    }
    auto fine = memoria_.find('\n', inizio);
    const std::size_t dopo = fine == std::string::npos ? memoria_.size() : fine + 1;
    if (fine == std::string::npos) {
        fine = memoria_.size();
    }
    // The first test keeps an empty line at offset 0 from looking before the start of the text.
    if (fine > inizio && memoria_[fine - 1] == '\r') {
        --fine;
    }
    return Riga{inizio, fine - inizio, dopo};
}

std::string_view IniFile::TestoDi(const Riga& riga) const {
    return std::string_view(memoria_).substr(riga.inizio, riga.lunghezza);
}

// A key above the first header is never found, even for an empty section name. When a section is
// repeated, the search goes on into its later blocks if the earlier ones lack the key.
std::optional<IniFile::Riga> IniFile::TrovaChiave(std::string_view sezione, std::string_view chiave) const {
    bool dentro = false;
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        const Analisi analisi = Analizza(TestoDi(*riga));
        if (analisi.tipo == Tipo::Sezione) {
            dentro = UgualiSenzaMaiuscole(analisi.nome, sezione);
        } else if (dentro && analisi.tipo == Tipo::Chiave && UgualiSenzaMaiuscole(analisi.nome, chiave)) {
            return riga;
        }
    }
    return std::nullopt;
}

// The line after which a new key of the section goes: its last line that is neither blank nor a
// comment, so that the blank line before the next section stays where it is.
std::optional<IniFile::Riga> IniFile::FineSezione(std::string_view sezione) const {
    std::optional<Riga> ultima;
    bool dentro = false;
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        const Analisi analisi = Analizza(TestoDi(*riga));
        if (analisi.tipo == Tipo::Sezione) {
            // The next header ends the search once the section has been seen, so a later block of
            // the same name gets no new keys.
            if (ultima) {
                return ultima;
            }
            dentro = UgualiSenzaMaiuscole(analisi.nome, sezione);
        }
        // The section's own header passes this test too: a section without entries returns its
        // header, and the new key goes right below it.
        if (dentro && analisi.tipo != Tipo::Vuota && analisi.tipo != Tipo::Commento) {
            ultima = riga;
        }
    }
    return ultima;
}

// Appends a line at the end, after a break for a last line that has none.
void IniFile::AggiungiRiga(std::string_view testo) {
    if (!memoria_.empty() && memoria_.back() != '\n') {
        memoria_.push_back('\n');
    }
    memoria_.append(testo);
    memoria_.push_back('\n');
}

std::optional<std::string> IniFile::Valore(std::string_view sezione, std::string_view chiave) const {
    const auto riga = TrovaChiave(sezione, chiave);
    if (!riga) {
        return std::nullopt;
    }
    const std::string_view testo = TestoDi(*riga);
    return std::string(testo.substr(Analizza(testo).inizioValore));
}

// Names are checked by building the lines and analysing them: each must come back with the same
// type and name. That also refuses a name with blanks at its ends or a key starting with ';' or
// '#', before anything is changed.
void IniFile::Imposta(std::string_view sezione, std::string_view chiave, std::string_view valore) {
    const std::string intestazione = "[" + std::string(sezione) + "]";
    const std::string voce = std::string(chiave) + "=" + std::string(valore);
    const Analisi comeSezione = Analizza(intestazione);
    const Analisi comeVoce = Analizza(voce);
    Verifica(!sezione.empty() && SenzaACapo(intestazione) && comeSezione.tipo == Tipo::Sezione &&
                 comeSezione.nome == sezione,
             "not a valid INI section name");
    Verifica(SenzaACapo(chiave) && comeVoce.tipo == Tipo::Chiave && comeVoce.nome == chiave,
             "not a valid INI key name");
    Verifica(valore.find('\n') == std::string_view::npos, "INI value with a line break");

    if (const auto riga = TrovaChiave(sezione, chiave)) {
        const std::size_t inizioValore = Analizza(TestoDi(*riga)).inizioValore;
        // Only the text after '=' is replaced: setting "7" on "Vol = 5" gives "Vol =7", with the
        // line break untouched.
        memoria_.replace(riga->inizio + inizioValore, riga->lunghezza - inizioValore, valore);
        return;
    }
    if (const auto fine = FineSezione(sezione)) {
        // The section's last line may lack a break here; inserting after "a=1" would give
        // "a=1b=2", so AggiungiRiga adds the break first.
        if (fine->fine == memoria_.size()) {
            AggiungiRiga(voce);
        } else {
            memoria_.insert(fine->fine, voce + "\n");
        }
        return;
    }
    // The last line tells whether a blank one is needed before the new section: none is added to
    // an empty document or after a line already blank.
    std::optional<Riga> ultima;
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        ultima = riga;
    }
    if (ultima && Analizza(TestoDi(*ultima)).tipo != Tipo::Vuota) {
        AggiungiRiga("");
    }
    AggiungiRiga(intestazione);
    AggiungiRiga(voce);
}

// Compacts the text in one pass, moving kept lines left over removed ones. In "[a]\nx=1\ny=2\n"
// without x, the line at 8 is copied to 4 and the text is cut to 8. `scritti` never passes the
// line being read, so the text still to be scanned is intact.
void IniFile::Rimuovi(std::string_view sezione, std::string_view chiave) {
    bool dentro = false;
    std::size_t scritti = 0;
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        const Analisi analisi = Analizza(TestoDi(*riga));
        if (analisi.tipo == Tipo::Sezione) {
            dentro = UgualiSenzaMaiuscole(analisi.nome, sezione);
        }
        if (dentro && analisi.tipo == Tipo::Chiave && UgualiSenzaMaiuscole(analisi.nome, chiave)) {
            continue;
        }
        // Lines before the first removal are already in place, and std::copy must not be given a
        // destination inside its own source range.
        if (scritti != riga->inizio) {
            std::copy(memoria_.begin() + static_cast<std::ptrdiff_t>(riga->inizio),
                      memoria_.begin() + static_cast<std::ptrdiff_t>(riga->fine),
                      memoria_.begin() + static_cast<std::ptrdiff_t>(scritti));
        }
        scritti += riga->fine - riga->inizio;
    }
    memoria_.resize(scritti);
}

// The first pass adds up the size so that the second fills a single reservation; a change to what
// is written must be made in both. A last line without a break gains one.
std::string IniFile::Testo() const {
    std::size_t dimensione = bom_ ? Bom.size() : 0;
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        dimensione += riga->lunghezza + FineRiga.size();
    }
    std::string testo;
    testo.reserve(dimensione);
    if (bom_) {
        testo.append(Bom);
    }
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        testo.append(TestoDi(*riga));
        testo.append(FineRiga);
    }
    return testo;
}

// Repeated keys are all listed, where Valore would give just the first. The strings are copies, so
// the list can outlive the document.
std::vector<IniFile::Voce> IniFile::Voci() const {
    std::vector<Voce> voci;
    std::string_view sezione;
    for (auto riga = RigaDa(0); riga; riga = RigaDa(riga->fine)) {
        const std::string_view testo = TestoDi(*riga);
        const Analisi analisi = Analizza(testo);
        if (analisi.tipo == Tipo::Sezione) {
            sezione = analisi.nome;
        } else if (analisi.tipo == Tipo::Chiave) {
            voci.push_back({std::string(sezione), std::string(analisi.nome),
                            std::string(testo.substr(analisi.inizioValore))});
        }
    }
    return voci;
}

} // namespace bevometro
