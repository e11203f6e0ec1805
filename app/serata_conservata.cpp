#include "app/serata_conservata.h"

#include "core/citazione.h"
#include "settings/posizione.h"
#include "settings/settaggi.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

namespace bevometro {

namespace fs = std::filesystem;

SerataConservata::SerataConservata(fs::path file)
    : file_(std::move(file))
    , scrittore_([this] { Scrivi(); }) {}

SerataConservata::~SerataConservata() {
    {
        const std::lock_guard lock(mutex_);
        fine_ = true;
    }
    cambiata_.notify_one();
    scrittore_.join();
}

void SerataConservata::Riprendi(Serata& serata, const fs::path& fileSettaggi, const Orologio& orologio) {
    std::error_code errore;
    if (!fs::exists(fs::symlink_status(file_, errore))) {
        return;
    }
    const Momento adesso = orologio();
    const LetturaSerata lettura = LeggiSerata(file_, adesso);
    if (!lettura.scartata.empty()) {
        std::fprintf(stderr, "Bevometro: the evening in %s is ignored: %s\n", Citato(file_.string()).c_str(),
                     lettura.scartata.c_str());
        return;
    }
    if (lettura.serata && lettura.serata->ultimoBicchiere) {
        const Momento ultimo = std::chrono::floor<std::chrono::minutes>(*lettura.serata->ultimoBicchiere);
        // Only a weight that gives a level can tell that the evening is over: one typed wrong, special or
        // emptied keeps it. Without a settings file the entry form counted with its default weight. The entry
        // form says why the settings file cannot be read, if it cannot.
        const SettaggiLetti letti = LeggiSettaggi(fileSettaggi);
        const Settaggi& persona = letti.settaggi;
        const std::optional<Soggetto> soggetto =
            letti.senzaPeso ? std::nullopt
                            : SoggettoConLivello(persona.pesoTesto, persona.uomo, persona.pieno);
        if (!soggetto || !SerataFinita(*soggetto, lettura.serata->quantita, ultimo, adesso)) {
            serata.Riprendi(lettura.serata->quantita, ultimo);
            if (lettura.serata->limite) {
                serata.ImpostaLimite(lettura.serata->limite);
            }
            inCorso_ = true;
            ultimoAffidato_ = Compito(Salvata(serata));
            return;
        }
    }
    // Before the forms, so that no tap waits for it.
    Esegui(std::nullopt);
}

bool SerataConservata::Conserva(const Serata& serata) {
    const bool bevuto = serata.Bevuto();
    if (!bevuto && !inCorso_) {
        return false;
    }
    inCorso_ = bevuto;
    if (!bevuto) {
        Affida(std::nullopt);
        return true;
    }
    Affida(Salvata(serata));
    return false;
}

std::string SerataConservata::MotivoRimozioneMancata() {
    Attendi();
    const std::lock_guard lock(mutex_);
    return rimozioneMancata_;
}

SerataSalvata SerataConservata::Salvata(const Serata& serata) {
    SerataSalvata salvata{serata.Quantita(), std::nullopt, serata.LimiteImpostato()};
    if (const std::optional<Momento> ultimo = serata.BicchiereSegnato()) {
        salvata.ultimoBicchiere = std::chrono::sys_seconds(*ultimo);
    }
    return salvata;
}

// A change that leaves the file as it is (a calculation, the limit of the settings taken up again) costs
// no write.
void SerataConservata::Affida(Compito compito) {
    if (ultimoAffidato_ == compito) {
        return;
    }
    ultimoAffidato_ = compito;
    {
        const std::lock_guard lock(mutex_);
        prossimo_ = std::move(compito);
    }
    cambiata_.notify_one();
}

void SerataConservata::Attendi() {
    std::unique_lock lock(mutex_);
    scritta_.wait(lock, [this] { return !prossimo_ && !occupato_; });
}

void SerataConservata::Scrivi() {
    std::unique_lock lock(mutex_);
    for (;;) {
        cambiata_.wait(lock, [this] { return prossimo_ || fine_; });
        if (!prossimo_) {
            return;
        }
        const Compito compito = std::move(*prossimo_);
        prossimo_.reset();
        occupato_ = true;
        lock.unlock();
        Esegui(compito);
        lock.lock();
        occupato_ = false;
        scritta_.notify_all();
    }
}

void SerataConservata::Esegui(const Compito& compito) {
    std::string mancata;
    try {
        if (compito) {
            PreparaCartellaSettaggi(file_);
            ScriviSerata(file_, *compito);
        } else {
            RimuoviSerata(file_);
        }
    } catch (const ErroreSettaggi& e) {
        Segnala(e.what());
        mancata = compito ? "" : e.what();
    }
    if (!compito) {
        const std::lock_guard lock(mutex_);
        rimozioneMancata_ = std::move(mancata);
    }
}

void SerataConservata::Segnala(const std::string& messaggio) {
    if (!segnalato_) {
        std::fprintf(stderr, "Bevometro: %s\n", messaggio.c_str());
        segnalato_ = true;
    }
}

std::shared_ptr<SerataConservata> ConservaSerata(Serata& serata,
                                                 const std::optional<fs::path>& fileSettaggiDato,
                                                 const Orologio& orologio, const AvvisiSerata& avvisi) {
    fs::path fileSettaggi;
    fs::path fileSerata;
    try {
        fileSettaggi = FileSettaggiInUso(fileSettaggiDato);
        fileSerata = FileSerataInUso(fileSettaggiDato);
    } catch (const ErroreSettaggi& e) {
        // Without a place for its files the program still counts, but nothing of the evening will be there
        // at the next start: said now, not when it is too late.
        std::fprintf(stderr, "Bevometro: the evening will not be kept: %s\n", e.what());
        return nullptr;
    }
    // The evening taken up must not be handed to an earlier keeper as a change.
    serata.Osserva(nullptr);
    auto conservata = std::make_shared<SerataConservata>(std::move(fileSerata));
    conservata->Riprendi(serata, fileSettaggi, orologio);
    serata.Osserva([conservata, &serata, avvisi] {
        if (!conservata->Conserva(serata)) {
            return;
        }
        // Only a file that is really gone may be said to be gone.
        if (const std::string motivo = conservata->MotivoRimozioneMancata(); motivo.empty()) {
            avvisi.cancellata();
        } else {
            avvisi.nonCancellata(motivo);
        }
    });
    return conservata;
}

} // namespace bevometro
