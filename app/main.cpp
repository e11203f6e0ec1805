#include "app/avvio.h"

int main() {
    return bevometro::AvviaBevometro();
}
