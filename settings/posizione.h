#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bevometro {

// The environment values that decide where an installed copy keeps its settings and its evening.
struct AmbienteUtente {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::string> xdgStateHome = std::nullopt;
};

// The running process's own values of XDG_CONFIG_HOME, HOME and XDG_STATE_HOME.
AmbienteUtente AmbienteCorrente();

// An installed copy's executable lies in a folder named "bin" beside which "../share/bevometro/"
// exists; only the install rules make that folder, so a build tree or a portable folder never
// counts as installed.
bool CopiaInstallata(const std::filesystem::path& eseguibile);

// The settings file of the copy at `eseguibile`: beside the executable for a portable copy; for an
// installed one "$XDG_CONFIG_HOME/bevometro/bevometro.ini", or "$HOME/.config/bevometro/bevometro.ini"
// when that variable is unset or not absolute. Throws ErroreSettaggi when an installed copy has neither.
std::filesystem::path FileSettaggi(const std::filesystem::path& eseguibile, const AmbienteUtente& ambiente);

// Where the evening is kept: "serata.ini" beside the settings file for a portable copy; for an
// installed one "$XDG_STATE_HOME/bevometro/serata.ini", or "$HOME/.local/state/bevometro/serata.ini"
// when that variable is unset or not absolute. Throws ErroreSettaggi when an installed copy has neither.
std::filesystem::path FileSerata(const std::filesystem::path& eseguibile, const AmbienteUtente& ambiente);

// "serata.ini" beside the settings file `fileSettaggi`.
std::filesystem::path SerataAccanto(const std::filesystem::path& fileSettaggi);

// Creates the folder that will hold `file` when it is missing, with mode 0700 for every folder made
// (the user's configuration is private). Throws ErroreSettaggi when it cannot.
void PreparaCartellaSettaggi(const std::filesystem::path& file);

} // namespace bevometro
