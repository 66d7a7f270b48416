#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;
class VirtualWallClock;

// Runs automation commands, one a line, on the virtual clock, and prints one JSON
// line per command: screen, advance, tap, background, foreground, wall-clock,
// dump, save, screenshot, quit. Lines starting with # are comments.
class ScriptRunner {
public:
    using Command = std::function<nlohmann::ordered_json(const std::string& argument)>;

    ScriptRunner(Engine& engine, std::ostream& out);
    // Adds a command that a part of the game provides ("save" comes with the save pipeline).
    void AddCommand(const std::string& name, Command command) { extra_[name] = std::move(command); }
    // Runs every line; returns the number of commands that failed.
    int Run(std::istream& script);
    // Runs one line and returns its answer.
    nlohmann::ordered_json RunLine(const std::string& line);
    bool Quit() const { return quit_; }

private:
    nlohmann::ordered_json Tap(const std::string& path);
    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Command> extra_;
    bool quit_ = false;
};

}  // namespace engine
