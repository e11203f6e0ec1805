#pragma once

#include "lingue/lingua.h"

#include <QString>

#include <string_view>

namespace platform {

// The language the program speaks to its user, chosen once at start; Italian until then.
void SetLanguage(bevometro::Lingua language);
const bevometro::Lingua& Language();

// A designed text in the program's language, as Qt shows it.
QString Translate(std::string_view italian);

} // namespace platform
