#pragma once

#include <QAccessible>

#include <string>
#include <vector>

namespace bevometro::test {

// What a screen reader would be told, as it is told: accessibility is on for its lifetime, and every
// event that the program raises is kept with the name and role of its element at that moment.
class Lettore {
public:
    struct Evento {
        QAccessible::Event tipo;
        QAccessible::Role ruolo;
        std::string nome;
        QAccessibleInterface* elemento;
        // The object the event was raised for; the element may be renewed (and gone) since.
        QObject* oggetto;
    };

    Lettore();
    ~Lettore();
    Lettore(const Lettore&) = delete;
    Lettore& operator=(const Lettore&) = delete;

    const std::vector<Evento>& Eventi() const { return eventi_; }
    void Dimentica() { eventi_.clear(); }
    // The last event of that type, or none.
    const Evento* Ultimo(QAccessible::Event tipo) const;

private:
    static void Ascolta(QAccessibleEvent* evento);

    std::vector<Evento> eventi_;
};

// Every element under `radice` in the accessibility tree, depth first.
std::vector<QAccessibleInterface*> Discendenti(QObject* radice);

} // namespace bevometro::test
