#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace bevometro::test {

// A fresh directory under the system's temporary one, removed with everything in it at the end.
class Cartella {
public:
    explicit Cartella(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string modello = (base / "bevometro-settings-XXXXXX").string();
        if (::mkdtemp(modello.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        percorso_ = modello;
    }
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;
    ~Cartella() {
        std::error_code ignorato;
        std::filesystem::remove_all(percorso_, ignorato);
    }
    const std::filesystem::path& Percorso() const { return percorso_; }
    std::filesystem::path operator/(std::string_view nome) const { return percorso_ / nome; }

    // The names in the directory, sorted.
    std::vector<std::string> Nomi() const {
        std::vector<std::string> nomi;
        for (const auto& voce : std::filesystem::directory_iterator(percorso_)) {
            nomi.push_back(voce.path().filename().string());
        }
        std::sort(nomi.begin(), nomi.end());
        return nomi;
    }

private:
    std::filesystem::path percorso_;
};

// Memory-backed storage where there is one: fsync costs nothing there, so a test can afford thousands
// of writes.
inline std::filesystem::path CartellaInMemoria() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code errore;
    return std::filesystem::is_directory(shm, errore) && ::access(shm.c_str(), W_OK) == 0
               ? shm
               : std::filesystem::temp_directory_path();
}

inline std::string Contenuto(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Scrivi(const std::filesystem::path& file, std::string_view testo) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(testo.data(), static_cast<std::streamsize>(testo.size()));
}

} // namespace bevometro::test
