#include "core/serata.h"

namespace bevometro {

Limite Serata::LimiteScelto() const {
    return limite_.value_or(Limite::Ordinario);
}

std::optional<Limite> Serata::LimiteImpostato() const {
    return limite_;
}

void Serata::ImpostaLimite(std::optional<Limite> limite) {
    limite_ = limite;
}

std::optional<Momento> Serata::BicchiereSegnato() const {
    return ultimo_;
}

void Serata::SegnaBicchiere(Momento quando) {
    ultimo_ = quando;
}

void Serata::DimenticaBicchiere() {
    ultimo_.reset();
}

void Serata::SpostaBicchiere(int passi, Momento adesso, const FusoOrario& fuso) {
    ultimo_ = SpostaUltimo(Ore(adesso, fuso).ultimoBicchiere, passi, adesso, fuso);
}

void Serata::Registra(Momento quando, const EsitoCalcolo& esito) {
    calcolo_ = quando;
    esito_ = esito;
}

std::optional<Momento> Serata::MomentoCalcolo() const {
    return calcolo_;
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

void Serata::ImpostaSalvataggio(std::function<void()> salva) {
    salva_ = std::move(salva);
}

void Serata::Salva() const {
    if (salva_) {
        salva_();
    }
}

} // namespace bevometro
