#include "app/serata_conservata.h"

#include "settings/posizione.h"
#include "settings/serata.h"
#include "settings/settaggi.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

namespace bevometro {

namespace fs = std::filesystem;

SerataConservata::SerataConservata(fs::path file)
    : file_(std::move(file)) {}

void SerataConservata::Riprendi(Serata& serata, const fs::path& fileSettaggi, const Orologio& orologio) {
    std::error_code errore;
    if (!fs::exists(fs::symlink_status(file_, errore))) {
        return;
    }
    const Momento adesso = orologio();
    const LetturaSerata lettura = LeggiSerata(file_, adesso);
    if (!lettura.scartata.empty()) {
        std::fprintf(stderr, "Bevometro: the evening in \"%s\" is ignored: %s\n", file_.c_str(),
                     lettura.scartata.c_str());
        return;
    }
    if (lettura.serata && lettura.serata->ultimoBicchiere) {
        const Momento ultimo = std::chrono::floor<std::chrono::minutes>(*lettura.serata->ultimoBicchiere);
        // The entry form says why the settings file cannot be read, if it cannot.
        const Settaggi persona = LeggiSettaggi(fileSettaggi).settaggi;
        if (AncoraSopraZero(lettura.serata->quantita, ultimo, adesso, persona.pesoTesto, persona.uomo,
                            persona.pieno)) {
            for (int i = 0; i < NumeroBevande; ++i) {
                serata.ImpostaQuantita(i, lettura.serata->quantita[std::size_t(i)]);
            }
            serata.SegnaBicchiere(ultimo);
            if (lettura.serata->limite) {
                serata.ImpostaLimite(lettura.serata->limite);
            }
            inCorso_ = true;
            return;
        }
    }
    try {
        RimuoviSerata(file_);
    } catch (const ErroreSettaggi& e) {
        Segnala(e.what());
    }
}

void SerataConservata::Salva(const Serata& serata) {
    const bool bevuto = serata.Bevuto();
    if (!bevuto && !inCorso_) {
        return;
    }
    try {
        inCorso_ = bevuto;
        if (!bevuto) {
            RimuoviSerata(file_);
            return;
        }
        SerataSalvata salvata{serata.Quantita(), std::nullopt, serata.LimiteImpostato()};
        if (const std::optional<Momento> ultimo = serata.BicchiereSegnato()) {
            salvata.ultimoBicchiere = std::chrono::sys_seconds(*ultimo);
        }
        PreparaCartellaSettaggi(file_);
        ScriviSerata(file_, salvata);
    } catch (const ErroreSettaggi& e) {
        Segnala(e.what());
    }
}

void SerataConservata::Segnala(const std::string& messaggio) {
    if (!segnalato_) {
        std::fprintf(stderr, "Bevometro: %s\n", messaggio.c_str());
        segnalato_ = true;
    }
}

void ConservaSerata(Serata& serata, const std::optional<fs::path>& fileSettaggiDato,
                    const Orologio& orologio) {
    fs::path fileSettaggi;
    fs::path fileSerata;
    try {
        fileSettaggi = FileSettaggiInUso(fileSettaggiDato);
        fileSerata = FileSerataInUso(fileSettaggiDato);
    } catch (const ErroreSettaggi&) {
        // Without a place for its files the program still counts; the settings' write at the end says why.
        return;
    }
    auto conservata = std::make_shared<SerataConservata>(std::move(fileSerata));
    conservata->Riprendi(serata, fileSettaggi, orologio);
    serata.ImpostaSalvataggio([conservata, &serata] { conservata->Salva(serata); });
}

} // namespace bevometro
