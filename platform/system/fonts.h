#pragma once

#include <QString>

#include <string>
#include <thread>

namespace platform {

// The font of a control that sets none: the handheld's small dialog font.
inline constexpr const char* DefaultFontName = "MS Sans Serif";
inline constexpr int DefaultFontPixels = 11;

// The installed family that stands in for a font name of the designs; other names pass through.
QString InstalledFontFamily(const std::string& name);

// Reads the system's font configuration on a second thread. Qt reads it on the GUI thread when it
// first needs a font, and it is the largest single part of the start-up; started before the
// QApplication exists, it runs while Qt loads its platform and the forms are built. Wait before anything
// may ask Qt for a font: Qt would otherwise read the whole configuration a second time.
class FontConfigurationPreload {
public:
    FontConfigurationPreload() = default;
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;
    ~FontConfigurationPreload() { wait(); }

    void start();
    void wait();

private:
    std::thread reader_;
};

} // namespace platform
