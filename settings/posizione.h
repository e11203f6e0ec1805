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

// The files that the running program uses: the settings file given (by a test or the screenshots) and
// the evening beside it, or else those of the program's own copy. Throw ErroreSettaggi as FileSettaggi
// and FileSerata do, or when the program's own path is unknown.
std::filesystem::path FileSettaggiInUso(const std::optional<std::filesystem::path>& dato);
std::filesystem::path FileSerataInUso(const std::optional<std::filesystem::path>& dato);

// Creates the folder that will hold `file` when it is missing, with mode 0700 for every folder made
// (the user's configuration is private). Throws ErroreSettaggi when it cannot.
void PreparaCartellaSettaggi(const std::filesystem::path& file);

} // namespace bevometro
