#pragma once

#include "core/serata.h"
#include "orologio/orologio.h"
#include "settings/serata.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace bevometro {

// The evening kept in its file between runs, so that a program closed or killed during an evening goes
// on with it at the next start. The file is written by a thread of its own, so that no tap waits for a
// disk: each change hands over the evening as it is, and the thread writes the latest one it has, a
// whole file at a time. Keeping it is a convenience: a failure is said once on standard error and the
// counting goes on.
class SerataConservata {
public:
    explicit SerataConservata(std::filesystem::path file);
    SerataConservata(const SerataConservata&) = delete;
    SerataConservata& operator=(const SerataConservata&) = delete;
    // Returns once the last change handed over is on disk.
    ~SerataConservata();

    // At start, before the forms: an evening in the file goes on in `serata` (its counts, its last drink
    // and a limit chosen during it) unless the person of the settings file has no level above zero left
    // at the clock's now; a spent one is removed, and content not ours is ignored with one line. Without
    // a file neither the clock nor the settings are read.
    void Riprendi(Serata& serata, const std::filesystem::path& fileSettaggi, const Orologio& orologio);

    // Hands over what `serata` holds to be written, or the file to be removed once no drink is counted
    // any more; returns at once, true when it handed over a removal. Nothing at all while no drink has
    // been counted, so that a user who never counts never gets the file.
    bool Conserva(const Serata& serata);

    // Once every change handed over is done: why the last removal failed; empty when it did not.
    std::string MotivoRimozioneMancata();

    // Returns once every change handed over so far is on disk, or has failed.
    void Attendi();

private:
    // The file's next state: an evening to write, or none to remove the file.
    using Compito = std::optional<SerataSalvata>;

    static SerataSalvata Salvata(const Serata& serata);
    void Affida(Compito compito);
    void Scrivi();
    void Esegui(const Compito& compito);
    void Segnala(const std::string& messaggio);

    std::filesystem::path file_;
    // Whether a file may be there to replace or remove: one was taken up at start, or handed over since.
    bool inCorso_ = false;
    std::optional<Compito> ultimoAffidato_;

    std::mutex mutex_;
    std::condition_variable cambiata_;
    std::condition_variable scritta_;
    std::optional<Compito> prossimo_;
    bool occupato_ = false;
    bool fine_ = false;
    bool segnalato_ = false;
    std::string rimozioneMancata_;
    std::thread scrittore_;
};

// What becomes of the evening's file once no drink is counted any more: gone, or still there and why.
struct AvvisiSerata {
    std::function<void()> cancellata = [] {};
    std::function<void(const std::string& motivo)> nonCancellata = [](const std::string&) {};
};

// Takes up the evening kept for the settings file given (or the program's own) and keeps every change of
// `serata` from now on, for as long as `serata` lives; none when the system cannot tell where the file
// goes, which is said once on standard error. A change that ends the evening waits for its file to go
// and tells `avvisi` what became of it.
std::shared_ptr<SerataConservata> ConservaSerata(Serata& serata,
                                                 const std::optional<std::filesystem::path>& fileSettaggiDato,
                                                 const Orologio& orologio, const AvvisiSerata& avvisi = {});

} // namespace bevometro
