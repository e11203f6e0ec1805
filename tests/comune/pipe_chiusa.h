#pragma once

#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bevometro::test {

// Starts `eseguibile` with `argomenti`, its standard output on a pipe whose reader is gone and its
// standard error in the file `err`, SIGPIPE at its default as a shell leaves it; returns the wait status
// (-1 when it could not be started).
inline int SuUnaPipeChiusa(const std::string& eseguibile, const std::vector<std::string>& argomenti,
                           const std::string& err) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return -1;
    }
    ::close(pipe[0]);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributi;
    posix_spawnattr_init(&attributi);
    sigset_t predefiniti;
    sigemptyset(&predefiniti);
    sigaddset(&predefiniti, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributi, &predefiniti);
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> copie = argomenti;
    copie.insert(copie.begin(), eseguibile);
    std::vector<char*> argv;
    for (std::string& a : copie) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int avviato = posix_spawn(&pid, eseguibile.c_str(), &azioni, &attributi, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    posix_spawnattr_destroy(&attributi);
    ::close(pipe[1]);
    int stato = -1;
    if (avviato != 0 || ::waitpid(pid, &stato, 0) != pid) {
        return -1;
    }
    return stato;
}

} // namespace bevometro::test
