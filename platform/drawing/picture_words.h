#pragma once

#include "lingue/lingua.h"

#include <array>
#include <string_view>

namespace platform {

// The words written inside the pictures (the guide's "oppure" between its drinks): the build draws each
// such picture once more in every language, with the catalogue's translation in their place.
inline constexpr std::array<std::string_view, 1> PictureWords{bevometro::DaTradurre("oppure")};

} // namespace platform
