#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;
class VirtualWallClock;
class Widget;
struct Vec2;

// Where a finger would land on the widget at `path`: its centre, when a press there reaches it
// through hit testing. Otherwise empty, with why not: no such widget, hidden, scrolled or
// clipped out of view, or covered by another widget. `tap` and every command that puts a
// finger on a widget check it.
Widget* TouchableAt(Engine& engine, const std::string& path, Vec2& centre, std::string& why);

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
