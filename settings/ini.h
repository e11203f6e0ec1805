#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bevometro {

// The text without the blanks and tabs at either end.
std::string_view Rifila(std::string_view testo);

// An INI document kept line by line, so that whatever the file holds besides the values we change
// (comments, blank lines, other sections and keys, lines that are not INI at all) is written back as
// it was. Lines are split at LF, one CR before it is dropped, and written back ending with CR LF.
// A UTF-8 byte-order mark at the start is kept. Section and key names are trimmed of blanks and tabs
// and compared without regard to ASCII letter case; a value is everything after the first '=', as is.
// Lines starting with ';' or '#' are comments. Where a key occurs more than once in a section, or a
// section more than once in the file, the first occurrence wins, both for reading and for writing.
class IniFile {
public:
    struct Voce {
        std::string sezione;
        std::string chiave;
        std::string valore;
        bool operator==(const Voce&) const = default;
    };

    IniFile() = default;
    explicit IniFile(std::string_view testo);

    std::optional<std::string> Valore(std::string_view sezione, std::string_view chiave) const;

    // Replaces the value in place, or adds the key after the last entry of the section, or adds the
    // section (after a blank line) at the end. Throws std::invalid_argument for a line break in any
    // argument, an empty or '='-holding key, or a ']' in the section name.
    void Imposta(std::string_view sezione, std::string_view chiave, std::string_view valore);

    // Removes every occurrence of the key, so that no later duplicate comes to light.
    void Rimuovi(std::string_view sezione, std::string_view chiave);

    std::string Testo() const;

    // Every key in file order, with the section it lies in ("" before the first section).
    std::vector<Voce> Voci() const;

private:
    // A line of memoria_: its text without the line break, and where the next line starts.
    struct Riga {
        std::size_t inizio;
        std::size_t lunghezza;
        std::size_t fine;
    };

    std::optional<Riga> RigaDa(std::size_t inizio) const;
    std::string_view TestoDi(const Riga& riga) const;
    std::optional<Riga> TrovaChiave(std::string_view sezione, std::string_view chiave) const;
    std::optional<Riga> FineSezione(std::string_view sezione) const;
    void AggiungiRiga(std::string_view testo);

    // The file's text as read (without the byte-order mark), edited in place. Lines are found by
    // scanning it, so that a file of many short lines costs no more memory than its size.
    std::string memoria_;
    bool bom_ = false;
};

} // namespace bevometro
