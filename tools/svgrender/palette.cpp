/*
 * Turns an image into an 8-bit indexed one with a 256-entry colour table. The distinct colours are
 * first counted into a histogram. If they fit the table they are used as they are; otherwise
 * repeated box splitting yields 256 groups, whose weighted means are then refined against the same
 * histogram. Finally each pixel is replaced by the index of its nearest palette entry.
 */
#include "tools/svgrender/palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace svgrender {
namespace {

constexpr int ColoriPalette = 256;
constexpr int Raffinamenti = 4;

struct Colore {
    // Red, green, blue, each 0 to 255; the histogram keeps every triple unique, with a count of at
    // least 1.
    std::array<int, 3> c;
    int conteggio;
};

using Scatola = std::vector<Colore>;

std::vector<Colore> Istogramma(const QImage& immagine) {
    // The ordered map makes the colour list, and so the palette, independent of pixel order. The
    // top byte is forced to 0xff because RGB32 pixels may differ there while showing the same
    // colour.
    std::map<QRgb, int> conteggi;
    for (int y = 0; y < immagine.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        for (int x = 0; x < immagine.width(); ++x)
            ++conteggi[riga[x] | 0xff000000u];
    }
    std::vector<Colore> colori;
    colori.reserve(conteggi.size());
    for (const auto& [rgb, n] : conteggi)
        colori.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, n});
    return colori;
}

// Returns the channel with the widest spread, the lower index winning ties. The box must not be
// empty, since both iterators are dereferenced.
int CanaleDaDividere(const Scatola& s, int* ampiezza) {
    int migliore = 0;
    *ampiezza = -1;
    for (int k = 0; k < 3; ++k) {
        auto [mn, mx] = std::minmax_element(
            s.begin(), s.end(), [k](const Colore& a, const Colore& b) { return a.c[k] < b.c[k]; });
        const int r = mx->c[k] - mn->c[k];
        if (r > *ampiezza) {
            *ampiezza = r;
            migliore = k;
        }
    }
    return migliore;
}

std::vector<Scatola> TagliaMediano(std::vector<Colore> colori) {
    std::vector<Scatola> scatole{std::move(colori)};
    while (static_cast<int>(scatole.size()) < ColoriPalette) {
        int scelta = -1;
        int canale = 0;
        // A box with two or more distinct colours scores above 0, so nothing is chosen only when
        // every box holds a single colour.
        long long peggiore = 0;
        for (std::size_t i = 0; i < scatole.size(); ++i) {
            if (scatole[i].size() < 2)
                continue;
            int ampiezza = 0;
            const int k = CanaleDaDividere(scatole[i], &ampiezza);
            long long peso = 0;
            for (const auto& c : scatole[i])
                peso += c.conteggio;
            // Squaring the spread lets rare but varied colours compete with large flat areas:
            // spread 100 over 2 pixels scores 100000, spread 10 over 900 pixels only 90800.
            const long long priorita = static_cast<long long>(ampiezza) * ampiezza * (peso + 8);
            if (priorita > peggiore) {
                peggiore = priorita;
                scelta = static_cast<int>(i);
                canale = k;
            }
        }
        if (scelta < 0)
            break;
        Scatola& s = scatole[scelta];
        std::sort(s.begin(), s.end(), [canale](const Colore& a, const Colore& b) {
            // Comparing the whole triple on ties gives one fixed order, so the cut is
            // reproducible.
            return a.c[canale] != b.c[canale] ? a.c[canale] < b.c[canale] : a.c < b.c;
        });
        long long totale = 0;
        for (const auto& c : s)
            totale += c.conteggio;
        long long cumulato = 0;
        std::size_t taglio = 1;
        // Cuts where the first part reaches half the pixels, leaving at least one colour on each
        // side. Counts 5,1,1,1 cut after the first; 1,1,1,5 cut after the third.
        for (; taglio < s.size() - 1; ++taglio) {
            cumulato += s[taglio - 1].conteggio;
            if (2 * cumulato >= totale)
                break;
        }
        // The tail is copied before the resize drops it, and the push comes last because it may
        // reallocate and invalidate s.
        Scatola seconda(s.begin() + static_cast<std::ptrdiff_t>(taglio), s.end());
        s.resize(taglio);
        scatole.push_back(std::move(seconda));
    }
    return scatole;
}

// Pixel-weighted mean, rounded by adding n / 2: 10 once and 11 twice give (32 + 1) / 3 = 11. An
// empty box would divide by zero.
std::array<int, 3> Media(const Scatola& s) {
    std::array<long long, 3> somma{};
    long long n = 0;
    for (const auto& c : s) {
        for (int k = 0; k < 3; ++k)
            somma[k] += static_cast<long long>(c.c[k]) * c.conteggio;
        n += c.conteggio;
    }
    return {static_cast<int>((somma[0] + n / 2) / n), static_cast<int>((somma[1] + n / 2) / n),
            static_cast<int>((somma[2] + n / 2) / n)};
}

// Weighted squared distance, green counting most; the maximum, 9 * 255 * 255, fits an int.
int Distanza(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Needs a non-empty palette. Ties keep the lower index, and an exact match ends the search.
int PiuVicino(const std::vector<std::array<int, 3>>& palette, const std::array<int, 3>& c) {
    int migliore = 0;
    int distanza = Distanza(palette[0], c);
    for (int i = 1; i < static_cast<int>(palette.size()) && distanza > 0; ++i) {
        const int d = Distanza(palette[i], c);
        if (d < distanza) {
            distanza = d;
            migliore = i;
        }
    }
    return migliore;
}

// A few rounds of k-means pull each entry to the centre of the colours that actually map to it.
void Raffina(std::vector<std::array<int, 3>>& palette, const std::vector<Colore>& colori) {
    for (int giro = 0; giro < Raffinamenti; ++giro) {
        std::vector<Scatola> gruppi(palette.size());
        for (const auto& c : colori)
            gruppi[PiuVicino(palette, c.c)].push_back(c);
        // Entries move only after all colours are assigned; one that attracted none keeps its
        // value.
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (!gruppi[i].empty())
                palette[i] = Media(gruppi[i]);
    }
}

} // namespace

QImage QuantizzaA8Bit(const QImage& origine) {
    const QImage immagine = origine.convertToFormat(QImage::Format_RGB32);
    const std::vector<Colore> colori = Istogramma(immagine);

    std::vector<std::array<int, 3>> palette;
    if (static_cast<int>(colori.size()) <= ColoriPalette) {
        // An empty image leaves the palette empty, but then the pixel loop below never runs
        // PiuVicino.
        for (const auto& c : colori)
            palette.push_back(c.c);
    } else {
        for (const auto& s : TagliaMediano(colori))
            palette.push_back(Media(s));
        Raffina(palette, colori);
    }

    // Always a full palette: the bitmap writer would pick 4 bits per pixel for 16 colours or fewer.
    QList<QRgb> tabella(ColoriPalette, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < palette.size(); ++i)
        tabella[static_cast<qsizetype>(i)] = qRgb(palette[i][0], palette[i][1], palette[i][2]);

    QImage risultato(immagine.size(), QImage::Format_Indexed8);
    risultato.setColorTable(tabella);
    // Caches the index per colour, so the palette is searched once for each distinct colour, not
    // for each pixel.
    std::map<QRgb, int> indici;
    for (int y = 0; y < immagine.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        uchar* uscita = risultato.scanLine(y);
        for (int x = 0; x < immagine.width(); ++x) {
            const QRgb rgb = riga[x] | 0xff000000u;
            auto trovato = indici.find(rgb);
            if (trovato == indici.end())
                trovato = indici.emplace(rgb, PiuVicino(palette, {qRed(rgb), qGreen(rgb), qBlue(rgb)})).first;
            // Indices stay below palette.size(), at most 256, so they fit a byte and never reach
            // the black padding entries.
            uscita[x] = static_cast<uchar>(trovato->second);
        }
    }
    return risultato;
}

} // namespace svgrender
