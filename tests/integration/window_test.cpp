// The game's pictures: the window under a virtual display, headless screenshots (command line
// and harness), the gallery scene, and the window options.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/render/texture.h"
#include "support/run_game.h"

namespace tw::test {
namespace {

// Runs the game binary with extra environment settings for the child only.
GameRun RunWithEnv(const TempDir& dir, const std::string& env, const std::string& args) {
    // Both files have fixed names inside the test's folder, so a second run there overwrites the
    // output of the first.
    auto out = dir.path() / "stdout.txt", err = dir.path() / "stderr.txt";
    // The settings go to env as they are, so they may hold several words, both "-u NAME" to remove
    // a variable and "NAME=value" to set one. Standard input is /dev/null, so a game that reads it
    // meets the end of input at once instead of waiting on the terminal.
    std::string cmd = "env " + env + " " + std::string(TW_TEST_BINARY) + " " + args + " </dev/null >" + out.string() +
                      " 2>" + err.string();
    // The raw result is a wait status, not an exit code, and has to be decoded. A command that did
    // not exit normally becomes -1, which no exit code can equal.
    int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

// Counts the colours of every seventh pixel, ignoring alpha, so the result is a lower bound for
// the whole picture. A 540x960 picture gives 74058 samples, and because 540 is not a multiple of 7
// the sampled columns shift from row to row. An empty picture gives 0.
int DistinctColours(const Image& img) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
        seen.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    return static_cast<int>(seen.size());
}

// Each test gets its own temporary folder, and Data() points the game's data folder into it, so no
// test finds the log or screenshots of another.
class PictureTest : public ::testing::Test {
protected:
    std::string Data() const { return "--seed 3 --data-dir " + (dir.path() / "data").string(); }
    TempDir dir;
};

TEST_F(PictureTest, GalleryScreenshotShowsTheScene) {
    auto shot = dir.path() / "gallery.png";
    GameRun r = RunGame(dir, "--headless " + Data() + " --scene gallery --frames 30 --screenshot " + shot.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Screenshot: " + shot.string()), std::string::npos) << r.out;
    Image img;
    std::string error;
    ASSERT_TRUE(ReadImageFile(shot.string(), img, &error)) << error;
    // No --window was passed, so this is the size the game takes by itself.
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    EXPECT_GT(DistinctColours(img), 200);
    // The red square of the shape row sits left in the top fifth; the title is cream on a blue sky.
    Color square = img.Pixel(45, 128);
    // Red alone would not do, because cream and white are high in red too; the low green is what
    // tells the square apart.
    EXPECT_GT(square.r, 0.9f);
    EXPECT_LT(square.g, 0.5f);
    Color sky = img.Pixel(10, 10);
    EXPECT_GT(sky.b, sky.r);
    std::string log = Slurp(dir.path() / "data" / "tumblewick.log");
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

TEST_F(PictureTest, HarnessScreenshotCommand) {
    auto a = dir.path() / "a.png";
    // The last argument holds the harness commands, one JSON object per line. The answers come
    // back in the same order, so answers[0] belongs to the wait.
    GameRun r = RunGame(dir, "--headless " + Data() + " --scene gallery --window 270x480",
                        "{\"cmd\":\"wait\",\"frames\":3}\n"
                        "{\"cmd\":\"screenshot\",\"path\":\"" + a.string() + "\"}\n"
                        "{\"cmd\":\"screenshot\",\"path\":7}\n"
                        "{\"cmd\":\"screenshot\"}\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto answers = r.Answers();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1]["ok"], true);
    EXPECT_EQ(answers[1]["path"], a.string());
    // A path that is not a string is refused with an error naming the field, and the run goes on:
    // the next command is still answered.
    EXPECT_EQ(answers[2]["ok"], false);
    EXPECT_NE(answers[2]["error"].get<std::string>().find("\"path\""), std::string::npos);
    EXPECT_EQ(answers[3]["ok"], true);
    std::string defaultPath = answers[3]["path"];
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(defaultPath.rfind((dir.path() / "data" / "screenshots").string(), 0), 0u) << defaultPath;
    for (const std::string& p : {a.string(), defaultPath}) {
        Image img;
        ASSERT_TRUE(ReadImageFile(p, img)) << p;
        EXPECT_EQ(img.width, 270);
        EXPECT_EQ(img.height, 480);
        EXPECT_GT(DistinctColours(img), 50);
    }
}

TEST_F(PictureTest, PlainHeadlessRunLeavesAScreenshotInTheDataFolder) {
    // Neither display variable is left and --headless is not given, so the game has to fall back
    // by itself and still end with status 0.
    GameRun r = RunWithEnv(dir, "-u DISPLAY -u WAYLAND_DISPLAY", Data() + " --scene gallery");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("playing headless"), std::string::npos) << r.err;
    auto pos = r.out.find("Screenshot: ");
    ASSERT_NE(pos, std::string::npos) << r.out;
    // "Screenshot: " is 12 characters long, so the path starts at pos + 12. With pos 0 and the
    // newline at 30 it is 18 characters long; without a newline the count is huge and substr stops
    // at the end of the text.
    std::string path = r.out.substr(pos + 12, r.out.find('\n', pos) - pos - 12);
    EXPECT_EQ(path.rfind((dir.path() / "data" / "screenshots").string(), 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(PictureTest, BadWindowSizesExitWithStatusTwo) {
    // The cases cover a missing height or width, a zero, a negative and an oversized number, plain
    // words and a third dimension.
    for (const char* bad : {"540", "540x", "x960", "0x960", "540x-1", "99999x100", "wide", "540x960x2"}) {
        SCOPED_TRACE(bad);
        GameRun r = RunGame(dir, "--headless " + Data() + " --window " + bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--window"), std::string::npos) << r.err;
    }
    // A valid size with otherwise similar arguments must pass, which shows that the refusals above
    // come from the size alone.
    GameRun ok = RunGame(dir, "--headless " + Data() + " --frames 2 --window 300x400 --scene gallery --screenshot " +
                                  (dir.path() / "s.png").string());
    ASSERT_EQ(ok.status, 0) << ok.err;
    Image img;
    ASSERT_TRUE(ReadImageFile((dir.path() / "s.png").string(), img));
    EXPECT_EQ(img.width, 300);
    EXPECT_EQ(img.height, 400);
}

// A virtual X display for the window test; always stopped at the end.
class VirtualDisplay {
public:
    // Finds the server, picks a free display number, starts the server as a child and waits for
    // its socket. On failure it returns false with the reason in why, and the caller skips the
    // test.
    bool Start(std::string& why) {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        std::string xvfb;
        // There is no break, so when both paths are executable the later one is used.
        for (const char* c : candidates)
            if (access(c, X_OK) == 0) xvfb = c;
        if (xvfb.empty()) {
            why = "Xvfb is not installed";
            return false;
        }
        for (int n = 93; n < 160; ++n) {
            // Either the socket or the lock file is enough to pass a number over. If 93 has only a
            // lock and 94 has neither, display_ becomes 94.
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display_ = n;
            break;
        }
        if (display_ < 0) {
            why = "no free display number";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            std::string d = ":" + std::to_string(display_);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(xvfb.c_str(), "Xvfb", d.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
            // Reached only when execl fails. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        auto socket = "/tmp/.X11-unix/X" + std::to_string(display_);
        for (int i = 0; i < 100; ++i) {
            // The socket is the sign that the server is up. It is looked for up to 100 times, 100
            // ms apart, so about ten seconds at most.
            if (std::filesystem::exists(socket)) return true;
            int status = 0;
            // WNOHANG makes this return 0 while the child still runs. Once the child is reaped its
            // number may be given to another process, so pid_ is reset to keep the destructor from
            // signalling it.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why = "Xvfb stopped at once";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        why = "Xvfb did not come up";
        // pid_ is kept here, so the destructor still stops a server that was merely slow.
        return false;
    }
    ~VirtualDisplay() {
        // The check matters: kill with -1 would signal every process the user may signal. The
        // blocking waitpid afterwards leaves no zombie behind.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    int display() const { return display_; }

private:
    pid_t pid_ = -1;
    int display_ = -1;
};

TEST_F(PictureTest, WindowOpensUnderAVirtualDisplay) {
    VirtualDisplay xvfb;
    std::string why;
    if (!xvfb.Start(why)) GTEST_SKIP() << why;
    auto shot = dir.path() / "window.png";
    // WAYLAND_DISPLAY is removed so that the virtual X display is the only one offered to the
    // game.
    GameRun r = RunWithEnv(dir, "-u WAYLAND_DISPLAY DISPLAY=:" + std::to_string(xvfb.display()),
                           Data() + " --scene gallery --frames 20 --window 360x640 --screenshot " + shot.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // A headless fallback would also exit with 0 and leave a picture, so the words "in a window"
    // are what prove that a window was used.
    EXPECT_NE(r.out.find("Played 20 frames in a window"), std::string::npos) << r.out << r.err;
    Image img;
    ASSERT_TRUE(ReadImageFile(shot.string(), img));
    EXPECT_EQ(img.width, 360);
    EXPECT_EQ(img.height, 640);
    EXPECT_GT(DistinctColours(img), 100);
    std::string log = Slurp(dir.path() / "data" / "tumblewick.log");
    EXPECT_NE(log.find("Window open: 360x640"), std::string::npos) << log;
    EXPECT_NE(log.find("First frame shown"), std::string::npos) << log;
}

}  // namespace
}  // namespace tw::test
