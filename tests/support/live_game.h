#pragma once
// The real game binary driven line by line: each command is answered before the next is sent,
// so a test can change the world outside the game (a file, say) between two commands.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::test {

class LiveGame {
public:
    // `args` as separate words; --headless and --script - are added.
    explicit LiveGame(std::vector<std::string> args, const std::string& stderrFile = "/dev/null") {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int e = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (e >= 0) dup2(e, 2);
            for (int fd : {in[0], in[1], out[0], out[1], e})
                if (fd > 2) close(fd);
            std::vector<std::string> all = {TW_TEST_BINARY, "--headless", "--script", "-"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toGame_ = fdopen(in[1], "w");
        fromGame_ = fdopen(out[0], "r");
    }
    ~LiveGame() { Stop(); }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    // Sends one command and returns its answer (null when the game has gone).
    nlohmann::json Send(const std::string& line) {
        if (!toGame_ || !fromGame_) return nullptr;
        std::fputs((line + "\n").c_str(), toGame_);
        std::fflush(toGame_);
        std::string answer;
        int c;
        while ((c = std::fgetc(fromGame_)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
        if (answer.empty()) return nullptr;
        return nlohmann::json::parse(answer);
    }

    // Closes the input; returns the exit status.
    int Stop() {
        if (toGame_) std::fclose(toGame_);
        toGame_ = nullptr;
        int status = -1;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        if (fromGame_) std::fclose(fromGame_);
        fromGame_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
};

}  // namespace tw::test
