#include "core/serata.h"

#include "core/ancora.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bevometro {

const Conteggi& Serata::Quantita() const {
    return quantita_;
}

void Serata::ImpostaQuantita(int bevanda, double quantita) {
    quantita_.at(std::size_t(bevanda)) = quantita;
}

bool Serata::Bevuto() const {
    return std::ranges::any_of(quantita_, [](double quantita) { return quantita > 0; });
}

void Serata::Azzera() {
    quantita_.fill(0);
    ultimo_.reset();
}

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

bool AncoraSopraZero(const Conteggi& quantita, Momento ultimo, Momento adesso, std::string_view pesoTesto,
                     bool uomo, bool pieno) {
    // The entry texts are only a way into the calculation here: any separator read back as written does.
    const FormatSettings fmt;
    const auto iniziali = VociIniziali();
    std::vector<std::string> voci;
    for (std::size_t i = 0; i < iniziali.size(); ++i) {
        voci.push_back(ComponiVoce(iniziali[i], quantita[i], fmt));
    }
    std::optional<double> livello;
    try {
        livello = LivelloStimato({pesoTesto, uomo, pieno, voci}, fmt);
    } catch (const Exception&) {
        return false;
    }
    return livello &&
           SopraZeroDopo(*livello, std::chrono::floor<std::chrono::minutes>(adesso - ultimo).count());
}

} // namespace bevometro
