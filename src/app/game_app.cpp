#include "app/game_app.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/screens.h"
#include "platform/automation.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services/local_notifications.h"
#include "platform/storage.h"
#include "platform/storage_writer.h"
#include "ui/localization_file.h"
#include "ui/localization_manager.h"

using namespace engine;

namespace {

// Taken while the program's statics are set up, just before main runs.
const auto g_processStart = std::chrono::steady_clock::now();

double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart).count();
}

std::string DefaultDataDir() {
    char* pref = SDL_GetPrefPath("colony", "Colony");
    std::string dir = pref ? pref : ".";
    SDL_free(pref);
    return dir;
}

RunOptions ToRunOptions(const CommandLine& cl) {
    RunOptions o;
    for (const std::string& kv : cl.extra) {
        auto eq = kv.find('=');
        o[kv.substr(0, eq)] = eq == std::string::npos ? "" : kv.substr(eq + 1);
    }
    return o;
}

// The texts said before the engine (and its localization) starts, in the player's language;
// the English text stands in when the table cannot be read.
class StartTexts {
public:
    StartTexts(const std::string& lang, const std::string& dataPath, const std::string& assetsPath) {
        Device device;
        device.languageOverride = lang;
        std::string file = LocalizationManager::FileForLanguage(device.SystemLanguage());
        std::string error;
        if (auto text = Storage(dataPath, assetsPath).ReadAsset("localization/" + file))
            LocalizationFile::Parse(*text, table_, error);
    }
    // `text` with "{0}", "{1}"... filled in order.
    std::string Get(const std::string& key, const std::string& english, const std::vector<std::string>& args = {}) const {
        auto it = table_.find(key);
        std::string text = it == table_.end() ? english : it->second;
        for (size_t i = 0; i < args.size(); ++i) {
            std::string mark = "{" + std::to_string(i) + "}";
            if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), args[i]);
        }
        return text;
    }

private:
    std::map<std::string, std::string> table_;
};

// Why the data folder cannot be written, as the player can act on it; the system's own
// words when the code says nothing more useful.
std::string FolderReason(const StartTexts& texts, int err, const std::string& detail) {
    switch (err) {
        case EROFS: return texts.Get("data_folder_why_read_only", "it is on a read-only disk");
        case EACCES:
        case EPERM: return texts.Get("data_folder_why_denied", "writing there is not allowed");
        case ENOSPC:
        case EDQUOT: return texts.Get("data_folder_why_full", "the disk is full");
        case ENOTDIR:
        case EEXIST: return texts.Get("data_folder_why_not_folder", "a file stands where the folder should be");
        default: return detail;
    }
}

// Exit codes of a data folder that cannot be used (see docs/persistence.md).
constexpr int kExitHeldByAnotherCopy = 3;
constexpr int kExitFolderNotWritable = 4;

int RefuseToStart(const CommandLine& cl, const std::string& text, int code) {
    std::cerr << "colony: " << text << "\n";
    if (!cl.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Colony", text.c_str(), nullptr);
    QuitSdl();
    return code;
}

int RunScript(Engine& engine, std::istream& in) {
    ScriptRunner runner(engine, std::cout);
    RegisterAutomation(runner);
    int failures = runner.Run(in);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int RunGame(int argc, char** argv, const DesktopParts& desktop) {
    CommandLine cl;
    std::string error;
    if (!cl.Parse(argc, argv, error)) {
        std::cerr << "colony: " << error << "\n" << "Try 'colony --help' for the options.\n";
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (cl.headless) {
        // No window and no sound device: everything is drawn in memory.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    const double mainAt = MsSinceStart();
    if (!InitSdl(!cl.headless, error)) {
        std::cerr << "colony: " << error << "\n";
        return 1;
    }

    Engine::Config config;
    config.dataPath = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    config.assetsPath = FindAssetsPath(argv[0]);
    if (cl.seed) config.seed = *cl.seed;
    // The data folder must be the game's alone and writable before anything starts: a game
    // that cannot save would lose the colony, a second copy would overwrite the first's saves.
    const StartTexts texts(cl.lang, config.dataPath, config.assetsPath);
    auto notWritable = [&](const std::string& reason) {
        return RefuseToStart(cl,
                             texts.Get("data_folder_unwritable",
                                       "The data folder {0} cannot be written: {1}. The colony cannot be saved there: "
                                       "allow writing to it, free some space, or choose another folder with --data-dir.",
                                       {config.dataPath, reason}),
                             kExitFolderNotWritable);
    };
    std::string folderError;
    int folderErr = 0;
    if (!Storage::MakeDirectories(config.dataPath, &folderError, &folderErr))
        return notWritable(FolderReason(texts, folderErr, "cannot make it (" + folderError + ")"));
    FolderLock folderLock;
    std::string lockError;
    if (!folderLock.Acquire(config.dataPath + "/" + kDataFolderLockFile, &lockError)) {
        if (folderLock.LastRefusal() == FolderLock::Refusal::HeldByAnother)
            return RefuseToStart(cl,
                                 texts.Get("data_folder_in_use",
                                           "The colony in {0} is open in another copy of the game. Close that one first.",
                                           {config.dataPath}),
                                 kExitHeldByAnotherCopy);
        if (folderLock.LastErrno() == EISDIR)
            return notWritable(texts.Get("data_folder_why_lock_folder", "colony.lock in it is a folder, not a file"));
        return notWritable(FolderReason(texts, folderLock.LastErrno(), lockError));
    }
    // The lock's file may be there from an earlier run while the folder itself takes no new file.
    if (!Storage::CheckWritable(config.dataPath, kDataFolderWriteCheckFile, &folderError, &folderErr))
        return notWritable(FolderReason(texts, folderErr, folderError));

    int status = 0;
    const double sdlReadyAt = MsSinceStart();
    {
        Engine engine(config);
        engine.GetDevice().languageOverride = cl.lang;
        std::unique_ptr<Backend> backend;
        if (cl.headless) {
            engine.GetDevice().openUrlsForReal = false;
            if (auto* clock = dynamic_cast<VirtualWallClock*>(&engine.Clock())) clock->Advance(cl.clockOffset);
            backend = std::make_unique<HeadlessBackend>(cl.width, cl.height, config.assetsPath);
        } else {
            engine.SetWallClock(std::make_unique<SystemWallClock>());
            auto window = std::make_unique<SdlBackend>(cl.width, cl.height, config.assetsPath);
            if (!window->Ok()) {
                std::cerr << "colony: " << window->Error() << "\n"
                          << "Without a display, try: colony --headless --screenshot title.png\n";
                QuitSdl();
                return 1;
            }
            backend = std::move(window);
        }
        engine.SetBackend(backend.get());
        const double backendReadyAt = MsSinceStart();
        // What was scheduled for while the game was closed is over: the colony schedules anew.
        LocalNotifications::Of(engine).CancelAll();
        LocalNotifications::Of(engine).Flush();
        // In the window, a reminder that falls due while the game runs shows on the desktop.
        auto* reminders = dynamic_cast<ScheduledNotifications*>(&LocalNotifications::Of(engine));
        if (reminders && !cl.headless && desktop.notifications) reminders->SetPresenter(desktop.notifications(config.assetsPath));
        else reminders = nullptr;

        RunOptions options = ToRunOptions(cl);
        RegisterScreens(engine, options);
        engine.LoadScene(FirstScreen(options));
        engine.RunFrame(0);  // builds the first screen and draws it

        if (cl.measureStartup) {
            const double firstFrameAt = MsSinceStart();
            std::printf("startup: first frame after %.1f ms (%s; to main %.1f, SDL %.1f, %s %.1f, first screen %.1f)\n",
                        firstFrameAt, cl.headless ? "headless" : "window", mainAt, sdlReadyAt - mainAt,
                        cl.headless ? "backend" : "window", backendReadyAt - sdlReadyAt, firstFrameAt - backendReadyAt);
        } else if (!cl.script.empty()) {
            if (cl.script == "-") {
                status = RunScript(engine, std::cin);
            } else {
                std::ifstream in(cl.script);
                if (!in) {
                    std::cerr << "colony: cannot read the script " << cl.script << "\n";
                    status = 2;
                } else {
                    status = RunScript(engine, in);
                }
            }
            if (status == 0 && !cl.screenshot.empty() && !backend->SaveScreenshot(cl.screenshot, error)) status = 1;
        } else if (!cl.screenshot.empty()) {
            // Let the first screen settle (texts load on a later frame), then take the picture.
            if (cl.headless) engine.Advance(1.5);
            else
                for (int i = 0; i < 90 && !engine.QuitRequested(); ++i) engine.RunFrame(backend->WaitForNextFrame());
            if (!backend->SaveScreenshot(cl.screenshot, error)) {
                std::cerr << "colony: cannot save the screenshot: " << error << "\n";
                status = 1;
            } else {
                std::cout << "screenshot saved to " << cl.screenshot << "\n";
            }
        } else if (cl.headless) {
            status = RunScript(engine, std::cin);
        } else {
            // The background's frames come too (four a second), so a reminder due meanwhile shows.
            while (!engine.QuitRequested()) {
                engine.RunFrame(backend->WaitForNextFrame());
                if (reminders) reminders->ShowDue();
            }
        }
        // Quitting saves; the storage writer finishes every write before the engine goes.
        engine.Quit();
        StorageWriter::OfRun().Finish();
        engine.SetBackend(nullptr);
    }
    QuitSdl();
    return status;
}
