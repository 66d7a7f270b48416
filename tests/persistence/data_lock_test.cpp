// One copy of the game per data folder.
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "app/game_app.h"
#include "persistence/game_state.h"
#include "platform/storage.h"
#include "state_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::string file =
        (std::filesystem::temp_directory_path() / ("colony-lock-" + std::to_string(::getpid()))).string();
    {
        engine::FolderLock first, second;
        std::string error;
        ASSERT_TRUE(first.Acquire(file, &error)) << error;
        // The lock belongs to the open file, so a second open in this same process is refused too.
        EXPECT_FALSE(second.Acquire(file, &error));
        EXPECT_EQ(error, "held by another copy of the game");
        EXPECT_FALSE(second.Held());
    }
    engine::FolderLock again;
    EXPECT_TRUE(again.Acquire(file)) << "closing the first let it go";
    std::filesystem::remove(file);
}

// A copy of the program in a child process: its standard input, output and error are pipes.
struct Copy {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    std::string outText, errText;

    // `inChild` runs in the child before the program starts (a file layer of its own, say).
    explicit Copy(const std::string& dataDir, const std::string& lang = "en", std::function<void()> inChild = {}) {
        int i[2], o[2], e[2];
        if (::pipe(i) != 0 || ::pipe(o) != 0 || ::pipe(e) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(i[0], 0);
            ::dup2(o[1], 1);
            ::dup2(e[1], 2);
            for (int fd : {i[0], i[1], o[0], o[1], e[0], e[1]}) ::close(fd);
            if (inChild) inChild();
            std::vector<std::string> args = {"colony", "--headless", "--seed",     "1",
                                             "--lang", lang,         "--data-dir", dataDir};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            int rc = RunGame(static_cast<int>(args.size()), argv.data());
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(rc);
        }
        ::close(i[0]);
        ::close(o[1]);
        ::close(e[1]);
        in = i[1];
        out = o[0];
        err = e[0];
    }
    void Send(const std::string& lines) {
        ASSERT_EQ(::write(in, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // Reads the output until `text` appears (or the copy ends); bounded so a broken copy fails the test.
    bool WaitFor(const std::string& text) {
        while (outText.find(text) == std::string::npos) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) return false;
            char buf[4096];
            ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) return false;
            outText.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    int End() {
        if (in >= 0) ::close(in);
        in = -1;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out, buf, sizeof buf)) > 0) outText.append(buf, static_cast<size_t>(n));
        while ((n = ::read(err, buf, sizeof buf)) > 0) errText.append(buf, static_cast<size_t>(n));
        ::close(out);
        ::close(err);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

std::map<std::string, std::string> FolderContents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadText(e.path());
    return files;
}

// Two copies of the program on one data folder: the second is refused with a message and
// touches nothing; the first plays on and its colony is whole.
TEST(DataFolderLock, ASecondCopyOfTheGameIsRefusedAndTheFirstKeepsItsColony) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("colony-two-copies-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    Copy first(dir.string());
    ASSERT_GT(first.pid, 0);
    first.Send("advance 1\ntap StartScene/title/tap\nadvance 2\nsave\n");
    ASSERT_TRUE(first.WaitFor("\"cmd\":\"save\",\"ok\":true")) << first.outText;
    auto before = FolderContents(dir);
    ASSERT_TRUE(before.count("save.txt"));

    Copy second(dir.string());
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(second.End(), 3);
    EXPECT_THAT(second.errText, HasSubstr("is open in another copy of the game"));
    EXPECT_EQ(FolderContents(dir), before) << "the second copy wrote nothing";

    first.Send("advance 3\nsave\nquit\n");
    EXPECT_EQ(first.End(), 0) << first.errText;
    GameState saved;
    std::string error;
    EXPECT_TRUE(GameStateFile::Read(ReadText(dir / "save.txt"), saved, error)) << error;
    EXPECT_NE(ReadText(dir / "save.txt"), before["save.txt"]) << "the first copy saved on";

    // With the first copy gone, the folder is free again.
    Copy third(dir.string());
    third.Send("quit\n");
    EXPECT_EQ(third.End(), 0) << third.errText;
    std::filesystem::remove_all(dir);
}

// The system's calls, except that nothing under `dir` can be opened for writing: a folder on
// a disk mounted read-only (the tests run as root, which a folder's mode does not stop).
class ReadOnlyFolder : public engine::FileLayer {
public:
    explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)) {}
    int Open(const std::string& path, int flags, mode_t mode) override {
        if (path.rfind(dir_ + "/", 0) == 0 && (flags & (O_WRONLY | O_RDWR | O_CREAT))) {
            errno = EROFS;
            return -1;
        }
        return sys().Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buf, size_t n) override { return sys().Read(fd, buf, n); }
    ssize_t Write(int fd, const void* buf, size_t n) override { return sys().Write(fd, buf, n); }
    int Fsync(int fd) override { return sys().Fsync(fd); }
    int Close(int fd) override { return sys().Close(fd); }
    int Fstat(int fd, struct stat* st) override { return sys().Fstat(fd, st); }
    int Stat(const std::string& path, struct stat* st) override { return sys().Stat(path, st); }
    int Rename(const std::string& from, const std::string& to) override { return sys().Rename(from, to); }
    int Unlink(const std::string& path) override { return sys().Unlink(path); }
    std::vector<std::string> List(const std::string& dir) override { return sys().List(dir); }

private:
    static engine::FileLayer& sys() { return engine::FileLayer::System(); }
    std::string dir_;
};

// A data folder the game cannot write is told as that, with why, and its own exit code;
// "open in another copy" (exit 3) is only ever said of a real second copy.
TEST(DataFolderLock, AnUnwritableDataFolderIsToldAsSuchAndWhy) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("colony-unwritable-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // answers the --data-dir to use
        bool readOnlyDisk;
        const char* lang;
        const char* why;
    };
    const Case cases[] = {
        {"colony.lock is a folder",
         [&] {
             std::filesystem::create_directories(dir / "colony.lock");
             return dir.string();
         },
         false, "en", "colony.lock in it is a folder, not a file"},
        {"a folder on a read-only disk",
         [&] {
             std::filesystem::create_directories(dir);
             return dir.string();
         },
         true, "en", "it is on a read-only disk"},
        {"a lock file from an earlier run on a read-only disk",
         [&] {
             std::filesystem::create_directories(dir);
             WriteText(dir / "colony.lock", "");
             return dir.string();
         },
         true, "en", "it is on a read-only disk"},
        {"a file where the folder should be",
         [&] {
             std::filesystem::create_directories(dir);
             WriteText(dir / "file", "");
             return (dir / "file" / "data").string();
         },
         false, "en", "a file stands where the folder should be"},
        {"colony.lock is a folder, in Russian",
         [&] {
             std::filesystem::create_directories(dir / "colony.lock");
             return dir.string();
         },
         false, "ru", "colony.lock в ней — папка, а не файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::string dataDir = c.prepare();
        auto before = FolderContents(dir);
        std::string folder = dir.string();
        Copy copy(dataDir, c.lang, [&] {
            if (c.readOnlyDisk) engine::FileLayer::Use(new ReadOnlyFolder(folder));
        });
        ASSERT_GT(copy.pid, 0);
        copy.Send("quit\n");
        EXPECT_EQ(copy.End(), 4) << copy.errText;
        EXPECT_THAT(copy.errText, HasSubstr(std::string(c.lang) == "en" ? "The data folder " + dataDir + " cannot be written: "
                                                                        : "В папку данных " + dataDir + " нельзя записывать: "));
        EXPECT_THAT(copy.errText, HasSubstr(c.why));
        EXPECT_THAT(copy.errText, Not(HasSubstr("another copy")));
        EXPECT_THAT(copy.errText, Not(HasSubstr("другой копии")));
        EXPECT_EQ(FolderContents(dir), before) << "nothing was written";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
