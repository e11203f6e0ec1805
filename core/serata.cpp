/*
 * Keeps the state of one evening and notifies an observer after the counts, the limit or the last
 * drink have been set, so that it reads the new values. Registra stores a result without
 * notifying, so an observer may record a calculation without being called again. SerataFinita
 * works only on the values passed to it.
 */
#include "core/serata.h"

#include <algorithm>
#include <stdexcept>

namespace bevometro {

namespace {

void RichiediAmmessa(double quantita) {
    if (!QuantitaAmmessa(quantita)) {
        throw std::invalid_argument("a count outside the counts the program keeps");
    }
}

} // namespace

const Conteggi& Serata::Quantita() const {
    return quantita_;
}

void Serata::ImpostaQuantita(int bevanda, double quantita) {
    RichiediAmmessa(quantita);
    quantita_.at(std::size_t(bevanda)) = quantita;
    Cambiata();
}

void Serata::Conta(int bevanda, double quantita, Momento quando) {
    // Checked before any field changes: a refused count leaves the evening as it was and the
    // observer uncalled.
    RichiediAmmessa(quantita);
    quantita_.at(std::size_t(bevanda)) = quantita;
    ultimo_ = quando;
    Cambiata();
}

bool Serata::Bevuto() const {
    return std::ranges::any_of(quantita_, [](double quantita) { return quantita > 0; });
}

void Serata::Azzera() {
    // The last calculation and its outcome stay, so Ore then falls back on the moment of that
    // calculation.
    quantita_.fill(0);
    ultimo_.reset();
    Cambiata();
}

void Serata::Riprendi(const Conteggi& quantita, std::optional<Momento> ultimo) {
    // All counts are checked before any is stored, so one bad count keeps the whole previous
    // evening.
    std::ranges::for_each(quantita, RichiediAmmessa);
    quantita_ = quantita;
    ultimo_ = ultimo;
    Cambiata();
}

Limite Serata::LimiteScelto() const {
    return limite_.value_or(Limite::Ordinario);
}

std::optional<Limite> Serata::LimiteImpostato() const {
    return limite_;
}

void Serata::ImpostaLimite(std::optional<Limite> limite) {
    limite_ = limite;
    Cambiata();
}

std::optional<Momento> Serata::BicchiereSegnato() const {
    return ultimo_;
}

void Serata::SegnaBicchiere(Momento quando) {
    ultimo_ = quando;
    Cambiata();
}

void Serata::SpostaBicchiere(int passi, Momento adesso, const FusoOrario& fuso) {
    // Ore supplies the starting point even when no drink is recorded; the moved moment then
    // becomes the recorded last drink.
    ultimo_ = SpostaUltimo(Ore(adesso, fuso).ultimoBicchiere, passi, adesso, fuso);
    Cambiata();
}

void Serata::Registra(Momento quando, const EsitoCalcolo& esito) {
    calcolo_ = quando;
    esito_ = esito;
}

const std::optional<EsitoCalcolo>& Serata::Esito() const {
    return esito_;
}

std::optional<double> Serata::Livello() const {
    return esito_ ? esito_->livello : std::nullopt;
}

Momenti Serata::Ore(Momento adesso, const FusoOrario& fuso) const {
    return Momenti{ultimo_.value_or(calcolo_.value_or(adesso)), adesso, fuso};
}

void Serata::Osserva(std::function<void()> cambiata) {
    cambiata_ = std::move(cambiata);
}

void Serata::Cambiata() const {
    if (cambiata_) {
        cambiata_();
    }
}

bool SerataFinita(const Soggetto& soggetto, const Conteggi& quantita, Momento ultimo, Momento adesso) {
    // A last drink in the future gives 0 minutes. Rounding down counts 59 min 59 s as 59, so the
    // evening is not ended early.
    const std::int64_t minuti =
        std::chrono::floor<std::chrono::minutes>(adesso - std::min(ultimo, adesso)).count();
    return !SopraZeroDopo(LivelloBevande(soggetto, quantita), minuti);
}

} // namespace bevometro
