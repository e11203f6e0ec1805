#include "settings/settaggi.h"

#include "core/conversioni.h"
#include "settings/file.h"

#include <optional>
#include <string_view>
#include <system_error>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view NomeFile = "bevometro.ini";
constexpr std::string_view Sezione = "settaggi";
constexpr std::string_view ChiaveUomo = "uomo";
// Stored files say whether the stomach is empty; the program speaks of a full one.
constexpr std::string_view ChiaveVuoto = "vuoto";
constexpr std::string_view ChiavePeso = "peso";
constexpr std::string_view ChiaveLimiteZero = "limitezero";
// A settings file holds a few short lines; a thousand times more still reads in a few milliseconds,
// while a file filled by mistake or on purpose can neither stall the start nor exhaust its memory.
constexpr std::size_t DimensioneMassima = 1024 * 1024;

FileNostro FileSettaggiNostro(const fs::path& file) {
    return {file, "the settings file", DimensioneMassima, Collegamenti::Segui};
}

// Said at the start, before the defaults are shown: another user's link is a trap to hear of, and a
// file over the bound is one the user may have meant. Other unreadable files are said by the write at
// the end of the run.
bool DaDire(std::error_code errore) {
    return errore == ErroreFile::CollegamentoAltrui || errore == ErroreFile::TroppoGrande;
}

// Blanks after '=' are not part of a flag, as the usual INI readers take it.
bool ComeBooleano(const std::optional<std::string>& valore) {
    if (!valore) {
        return false;
    }
    const auto inizio = valore->find_first_not_of(" \t");
    return inizio != std::string::npos && (*valore)[inizio] == '1';
}

// Only "0", with the characters up to code 32 around it trimmed as for a weight, chooses 0.5: any value
// the program does not understand ("01", "1 ; nota", "true") is read as the stricter limit, 0.0.
Limite ComeLimite(const std::string& valore) {
    return SenzaBlank(valore) == "0" ? Limite::Ordinario : Limite::Zero;
}

} // namespace

fs::path PercorsoEseguibile() {
    std::error_code errore;
    fs::path eseguibile = fs::read_symlink("/proc/self/exe", errore);
    if (errore) {
        throw ErroreSettaggi("cannot find the program's own file: " + errore.message());
    }
    return eseguibile;
}

fs::path FileSettaggiPortatile(const fs::path& eseguibile) {
    fs::path cartella = eseguibile.parent_path();
    if (cartella.empty()) {
        cartella = "/";
    }
    return cartella / NomeFile;
}

Settaggi SettaggiDaIni(const IniFile& ini) {
    Settaggi settaggi;
    settaggi.uomo = ComeBooleano(ini.Valore(Sezione, ChiaveUomo));
    settaggi.pieno = !ComeBooleano(ini.Valore(Sezione, ChiaveVuoto));
    if (auto pesoTesto = ini.Valore(Sezione, ChiavePeso)) {
        settaggi.pesoTesto = std::move(*pesoTesto);
    }
    if (const auto limiteZero = ini.Valore(Sezione, ChiaveLimiteZero)) {
        settaggi.limite = ComeLimite(*limiteZero);
    }
    return settaggi;
}

void ScriviSettaggiInIni(IniFile& ini, const Settaggi& settaggi) {
    ini.Imposta(Sezione, ChiaveUomo, settaggi.uomo ? "1" : "0");
    ini.Imposta(Sezione, ChiaveVuoto, settaggi.pieno ? "0" : "1");
    // A weight the file already holds stays as it was written, byte for byte.
    if (settaggi.pesoTesto.empty()) {
        ini.Rimuovi(Sezione, ChiavePeso);
    } else if (ini.Valore(Sezione, ChiavePeso) != settaggi.pesoTesto) {
        ini.Imposta(Sezione, ChiavePeso, settaggi.pesoTesto);
    }
    // A stored value that already reads as the limit stays as it was written.
    const std::optional<std::string> limiteScritto = ini.Valore(Sezione, ChiaveLimiteZero);
    if (settaggi.limite && !(limiteScritto && ComeLimite(*limiteScritto) == *settaggi.limite)) {
        ini.Imposta(Sezione, ChiaveLimiteZero, *settaggi.limite == Limite::Zero ? "1" : "0");
    }
}

SettaggiLetti LeggiSettaggi(const fs::path& file) {
    const FileNostro nostro = FileSettaggiNostro(file);
    const LetturaFile lettura = LeggiFile(nostro);
    if (!lettura.errore) {
        const IniFile ini(lettura.testo);
        return {SettaggiDaIni(ini), {}, !ini.Valore(Sezione, ChiavePeso)};
    }
    return {Settaggi{},
            DaDire(lettura.errore) ? Messaggio(nostro, "read", Motivo(nostro, lettura.errore)) : "", false};
}

void ScriviSettaggi(const fs::path& file, const Settaggi& settaggi) {
    const FileNostro nostro = FileSettaggiNostro(file);
    RiscriviFile(nostro, [&](std::string attuale) {
        IniFile ini(attuale);
        std::string().swap(attuale);
        // Only a weight that would be written can add a line; one the file already holds goes back as it was.
        if (settaggi.pesoTesto.find_first_of("\r\n") != std::string::npos &&
            ini.Valore(Sezione, ChiavePeso) != settaggi.pesoTesto) {
            throw ErroreSettaggi(Messaggio(nostro, "write", "the weight text holds a line break"));
        }
        ScriviSettaggiInIni(ini, settaggi);
        return ini.Testo();
    });
}

} // namespace bevometro
