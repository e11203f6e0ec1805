// A second program for the window-search tests.
//   system_peer serve TITLE   registers a window titled TITLE, prints "ready", then one line per call
//                             that reaches it ("restore", "foreground"); ends when its input closes.
//   system_peer raise TITLE   finds TITLE, restores and raises it; exit code 0 when all three worked.
//   system_peer separator     prints the decimal separator of the system locale.
#include "platform/instance/window_registry.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

class ReportingWindow : public platform::SystemWindow {
public:
    explicit ReportingWindow(std::u16string title)
        : title_(std::move(title)) {}
    std::u16string windowTitle() const override { return title_; }
    int ZRank() const override { return 0; }
    void RestoreWindow() override { Report("restore"); }
    void ForegroundWindow() override { Report("foreground"); }

private:
    static void Report(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }
    std::u16string title_;
};

int Serve(int argc, char** argv, const char* title) {
    QCoreApplication application(argc, argv);
    ReportingWindow window(QString::fromUtf8(title).toStdU16String());
    platform::RegisterWindow(&window);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            application.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

int Raise(const char* title) {
    const std::u16string name = QString::fromUtf8(title).toStdU16String();
    platform::HWND window = platform::FindWindowW(nullptr, name.c_str());
    if (!window)
        return 1;
    const bool restored = platform::ShowWindow(window, platform::SW_RESTORE);
    const bool raised = platform::SetForegroundWindow(window);
    return restored && raised ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0)
        return Serve(argc, argv, argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "raise") == 0)
        return Raise(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "separator") == 0) {
        std::printf("%s\n", platform::DecimalSeparator().c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: system_peer serve TITLE | raise TITLE | separator\n");
    return 64;
}
