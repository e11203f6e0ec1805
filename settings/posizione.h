#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bevometro {

// The environment values that decide where an installed copy keeps its settings.
struct AmbienteUtente {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
};

// The running process's own values of XDG_CONFIG_HOME and HOME.
AmbienteUtente AmbienteCorrente();

// An installed copy's executable lies in a folder named "bin" beside which "../share/bevometro/"
// exists; only the install rules make that folder, so a build tree or a portable folder never
// counts as installed.
bool CopiaInstallata(const std::filesystem::path& eseguibile);

// The settings file of the copy at `eseguibile`: beside the executable for a portable copy; for an
// installed one "$XDG_CONFIG_HOME/bevometro/bevometro.ini", or "$HOME/.config/bevometro/bevometro.ini"
// when that variable is unset or not absolute. Throws ErroreSettaggi when an installed copy has neither.
std::filesystem::path FileSettaggi(const std::filesystem::path& eseguibile, const AmbienteUtente& ambiente);

// Creates the folder that will hold `file` when it is missing, with mode 0700 for every folder made
// (the user's configuration is private). Throws ErroreSettaggi when it cannot.
void PreparaCartellaSettaggi(const std::filesystem::path& file);

} // namespace bevometro
