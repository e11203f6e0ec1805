#pragma once

#include <QString>

namespace bevometro {

// The version record embedded at :/version/version.json, written by the build from the project version.
struct RecordVersione {
    QString versioneFile;     // "1.6.0.0"
    QString versioneProdotto; // "1.6", the text that the application reports as its version
    QString nomeProdotto;
    QString azienda;
    QString descrizione;
};

// Reads the embedded record; every field is empty when the record is missing or unreadable.
RecordVersione LeggiRecordVersione();

inline constexpr const char* RisorsaVersione = ":/version/version.json";

} // namespace bevometro
