#include "core/citazione.h"

#include <gtest/gtest.h>

#include <string>

namespace bevometro {
namespace {

using namespace std::string_literals;

struct CasoCitato {
    std::string valore;
    std::string citato;
};

// What reaches the terminal: one line, no byte that a terminal acts on, and the value's end beyond doubt.
TEST(Citato, UnaRigaSenzaComandiPerIlTerminale) {
    for (const CasoCitato& caso : {
             CasoCitato{"serata.ini", "\"serata.ini\""},
             CasoCitato{"", "\"\""},
             CasoCitato{"a\"b\\c", "\"a\\\"b\\\\c\""},
             CasoCitato{"riga\nriga\r\tfine", "\"riga\\nriga\\r\\tfine\""},
             CasoCitato{"\x1b[2J\x1b]0;titolo\x07", "\"\\x1b[2J\\x1b]0;titolo\\x07\""},
             CasoCitato{"nul\0canc\x7f"s, "\"nul\\x00canc\\x7f\""},
             CasoCitato{"birra ‘chiara’ 0,5 €", "\"birra ‘chiara’ 0,5 €\""},
         }) {
        EXPECT_EQ(Citato(caso.valore), caso.citato);
    }
    EXPECT_EQ(SuUnaRiga("a \"b\"\n\x1b"), "a \"b\"\\n\\x1b");
}

} // namespace
} // namespace bevometro
