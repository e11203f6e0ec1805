#pragma once

#include "lingue/lingua.h"

#include <functional>

namespace bevometro {

// The value of an environment variable, or null when it is not set.
using Ambiente = std::function<const char*(const char* nome)>;

enum class CodiceLingua { Italiano, Inglese };

// The language that the user's environment names: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, LANGUAGE counting even when the others name the C locale. Italian when that
// names Italian or no language (C, C.UTF-8, POSIX); English for any other language, whether or not the
// system has its locale.
CodiceLingua ScegliLingua(const Ambiente& ambiente);

// The language of that code, with its compiled catalogue; Italian needs none.
Lingua LinguaDi(CodiceLingua codice);

inline Lingua LinguaDellAmbiente(const Ambiente& ambiente) {
    return LinguaDi(ScegliLingua(ambiente));
}

} // namespace bevometro
