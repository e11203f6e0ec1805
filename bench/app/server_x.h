#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <sys/types.h>

// A private X server (Xvfb) for the start-up benchmark, watched from outside the measured programs.
// Xlib stays inside server_x.cpp: its macros clash with Qt's and the benchmark library's names.
class ServerX {
public:
    // Starts Xvfb on a free display; nullptr when it cannot be started.
    static std::unique_ptr<ServerX> Avvia();
    ~ServerX();
    ServerX(const ServerX&) = delete;
    ServerX& operator=(const ServerX&) = delete;

    // The value of DISPLAY for the programs to measure.
    const std::string& Display() const { return display_; }
    // Forgets whatever earlier programs left behind; call before starting the next one.
    void Azzera();
    // Waits until a top-level window mapped since Azzera shows more than one colour: the first
    // painted frame. A window mapped, or cleared to its background, before it is painted is one colour.
    bool AttendiPrimoFotogramma(std::chrono::milliseconds limite);

private:
    struct Stato;
    ServerX(pid_t xvfb, std::string display, std::unique_ptr<Stato> stato);

    pid_t xvfb_;
    std::string display_;
    std::unique_ptr<Stato> stato_;
};
