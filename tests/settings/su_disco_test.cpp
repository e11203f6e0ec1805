#include "settings/serata.h"
#include "settings/settaggi.h"

#include "tests/settings/cartella.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

// What the writes ask of the system, in order: the linker sends the settings library's fsync and rename
// here (-Wl,--wrap), and each call is recorded with the file it is about.
namespace {

struct Chiamata {
    std::string cosa;
    ino_t inode;
};

std::vector<Chiamata>* registro = nullptr;

} // namespace

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char* da, const char* a);

int __wrap_fsync(int fd) {
    if (registro != nullptr) {
        struct stat info {};
        ::fstat(fd, &info);
        registro->push_back({S_ISDIR(info.st_mode) ? "fsync folder" : "fsync file", info.st_ino});
    }
    return __real_fsync(fd);
}

int __wrap_rename(const char* da, const char* a) {
    if (registro != nullptr) {
        struct stat info {};
        ::lstat(da, &info);
        registro->push_back({"rename", info.st_ino});
    }
    return __real_rename(da, a);
}
}

namespace bevometro {
namespace {

using test::Cartella;

// After a power cut a replaced file is whole, the old or the new one: the new content is on the disk
// before it takes the name, and the name is on the disk once it has.
TEST(FileSostituito, ReachesTheDiskBeforeItTakesTheNameAndTheFolderAfter) {
    SerataSalvata serata;
    serata.quantita[2] = 2;
    serata.ultimoBicchiere = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15);
    const struct {
        const char* nome;
        std::function<void(const std::filesystem::path&)> scrivi;
    } casi[] = {
        {"bevometro.ini",
         [](const auto& file) {
             ScriviSettaggi(file, Settaggi{true, true, "80"});
         }},
        {"serata.ini", [&](const auto& file) { ScriviSerata(file, serata); }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Cartella cartella;
        const std::filesystem::path file = cartella / caso.nome;
        test::Scrivi(file, "[vecchio]\r\n");
        std::vector<Chiamata> chiamate;
        registro = &chiamate;
        caso.scrivi(file);
        registro = nullptr;

        struct stat nuovo {};
        struct stat suaCartella {};
        ASSERT_EQ(::stat(file.c_str(), &nuovo), 0);
        ASSERT_EQ(::stat(cartella.Percorso().c_str(), &suaCartella), 0);
        std::vector<std::string> passi;
        for (const Chiamata& chiamata : chiamate) {
            const bool suNuovo = chiamata.inode == nuovo.st_ino;
            const bool suCartella = chiamata.inode == suaCartella.st_ino;
            passi.push_back(chiamata.cosa + (suNuovo      ? " of the new file"
                                             : suCartella ? " of its folder"
                                                          : " of another"));
        }
        EXPECT_EQ(passi, (std::vector<std::string>{"fsync file of the new file", "rename of the new file",
                                                   "fsync folder of its folder"}));
        EXPECT_NE(test::Contenuto(file), "[vecchio]\r\n");
    }
}

} // namespace
} // namespace bevometro
