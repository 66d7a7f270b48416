/*
 * Drives the engine from text commands and answers each with a JSON object. Run filters the
 * script's lines and passes them to RunLine, which tries the built-in commands first and then
 * those registered in extra_. Commands that act on the screen run a frame before answering, so the
 * answer shows their effect. A tap must first pass TouchableAt, which applies the same hit testing
 * as a real touch. Either quit_ or a quit requested from the engine ends the script.
 */
#include "platform/automation.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/engine_ui.h"
#include "platform/safe_json.h"

namespace engine {
namespace {
nlohmann::ordered_json Fail(const std::string& cmd, const std::string& why) {
    return {{"cmd", cmd}, {"ok", false}, {"error", why}};
}
// Accepts a finite number of zero or more that fills the whole text: "+90" gives 90, while "",
// "5s", "-1" and "inf" fail. The plus is removed first because from_chars does not take one. `out`
// may be overwritten even when the result is false.
bool ParseSeconds(std::string text, double& out) {
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out) && out >= 0;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

int ScriptRunner::Run(std::istream& script) {
    int failures = 0;
    std::string line;
    while (!quit_ && std::getline(script, line)) {
        // Scripts with Windows line ends leave a carriage return behind, which RunLine would keep
        // as part of the argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        nlohmann::ordered_json answer = RunLine(line.substr(first));
        // An answer without "ok" counts as a failure.
        if (!answer.value("ok", false)) ++failures;
        out_ << DumpJson(answer) << "\n";
        // Flushing per command lets a program that reads the output through a pipe see each answer
        // before the next command runs.
        out_.flush();
        if (engine_.QuitRequested()) quit_ = true;
    }
    return failures;
}

nlohmann::ordered_json ScriptRunner::RunLine(const std::string& line) {
    // Splits at the first space: "tap  Menu/Play " gives the command "tap" and the argument
    // "Menu/Play". Spaces inside the argument stay, so names may contain them.
    size_t space = line.find(' ');
    std::string cmd = line.substr(0, space);
    size_t argAt = space == std::string::npos ? space : line.find_first_not_of(' ', space);
    std::string arg = argAt == std::string::npos ? "" : line.substr(argAt);  // "cmd " has no argument
    while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\t')) arg.pop_back();

    if (cmd == "screen") {
        if (!engine_.HasScene(arg)) return Fail(cmd, "no screen named \"" + arg + "\"");
        engine_.LoadScene(arg);
        engine_.RunFrame(1.0 / 60.0);
        // The active screen is read after the frame, so a screen that has already moved on to
        // another one answers with ok false and the other's name.
        return {{"cmd", cmd}, {"ok", engine_.ActiveSceneName() == arg}, {"screen", engine_.ActiveSceneName()}};
    }
    if (cmd == "advance") {
        double s = 0;
        if (!ParseSeconds(arg, s)) return Fail(cmd, "advance takes seconds, not \"" + arg + "\"");
        engine_.Advance(s);
        return {{"cmd", cmd}, {"ok", true}, {"seconds", s}, {"screen", engine_.ActiveSceneName()}};
    }
    if (cmd == "idle") {
        // Real frames paced by the backend, as a window runs when nobody touches it.
        double s = 0;
        if (!ParseSeconds(arg, s)) return Fail(cmd, "idle takes seconds, not \"" + arg + "\"");
        Backend* backend = engine_.GetBackend();
        // The measured frame times are subtracted, so the last frame may run past the requested
        // end. A quit request ends the wait early, yet "seconds" still reports what was asked for.
        for (double left = s; left > 0 && !engine_.QuitRequested();) {
            // Without a backend nothing paces the loop, and one second becomes about 60 fixed
            // steps.
            double dt = backend ? backend->WaitForNextFrame() : 1.0 / 60.0;
            engine_.RunFrame(dt);
            left -= dt;
        }
        return {{"cmd", cmd}, {"ok", true}, {"seconds", s}, {"screen", engine_.ActiveSceneName()}};
    }
    if (cmd == "back") {
        // The back key (Escape): closes the top dialog, or whatever the screen does with it.
        engine_.Input().backPressed = true;
        engine_.RunFrame(1.0 / 60.0);
        return {{"cmd", cmd}, {"ok", true}, {"dialogs", engine_.Modals().Count()}, {"screen", engine_.ActiveSceneName()}};
    }
    if (cmd == "dialogs") {
        // The modal stack: the shown dialogs from the bottom up, then those waiting their turn.
        return {{"cmd", cmd}, {"ok", true}, {"shown", engine_.Modals().ShownNames()}, {"waiting", engine_.Modals().WaitingNames()}};
    }
    if (cmd == "tap") return Tap(arg);
    if (cmd == "background" || cmd == "foreground") {
        engine_.SetPaused(cmd == "background");
        engine_.RunFrame(1.0 / 60.0);
        return {{"cmd", cmd}, {"ok", true}};
    }
    if (cmd == "wall-clock") {
        double s = 0;
        if (!ParseSeconds(arg, s)) return Fail(cmd, "wall-clock takes +SECONDS, not \"" + arg + "\"");
        // Only a virtual clock can be moved. This shifts the date alone and runs no frame, unlike
        // "advance".
        auto* clock = dynamic_cast<VirtualWallClock*>(&engine_.Clock());
        if (!clock) return Fail(cmd, "the wall clock is real in this run");
        clock->Advance(s);
        return {{"cmd", cmd}, {"ok", true}, {"now", engine_.Clock().Now().ToRoundTrip()}};
    }
    if (cmd == "dump") {
        Behaviour* b = engine_.FindObjectByTypeName(arg);
        if (!b) return Fail(cmd, "no " + arg + " on screen \"" + engine_.ActiveSceneName() + "\"");
        return {{"cmd", cmd}, {"ok", true}, {"manager", arg}, {"state", b->Dump()}};
    }
    if (cmd == "screenshot") {
        if (arg.empty()) return Fail(cmd, "screenshot takes a file name");
        std::string error;
        // "no renderer" is also the answer when a backend fails without giving a reason.
        if (!engine_.GetBackend() || !engine_.GetBackend()->SaveScreenshot(arg, error))
            return Fail(cmd, "cannot save the screenshot: " + (error.empty() ? "no renderer" : error));
        return {{"cmd", cmd}, {"ok", true}, {"file", arg}};
    }
    if (cmd == "quit") {
        quit_ = true;
        engine_.Quit();
        return {{"cmd", cmd}, {"ok", true}};
    }
    // The lookup comes last, so a registered command with a built-in name is never reached.
    if (auto it = extra_.find(cmd); it != extra_.end()) {
        nlohmann::ordered_json answer = it->second(arg);
        nlohmann::ordered_json out = {{"cmd", cmd}};
        // Copying into an object that starts with "cmd" keeps that key first in the printed line.
        // A command that sets no "ok" counts as successful.
        for (auto& [k, v] : answer.items()) out[k] = v;
        if (!out.contains("ok")) out["ok"] = true;
        return out;
    }
    return Fail(cmd, "unknown command \"" + cmd + "\"");
}

// Returns the widget that the hit test finds, which may be a descendant of the one at `path`.
// `centre` stays unset for a missing or hidden widget, but is filled in when the widget is clipped
// or covered.
Widget* TouchableAt(Engine& engine, const std::string& path, Vec2& centre, std::string& why) {
    Widget* w = engine.FindWidget(path);
    if (!w) {
        why = "no widget " + path;
        return nullptr;
    }
    if (!w->VisibleInTree()) {
        why = path + " is hidden";
        return nullptr;
    }
    Rect r = w->WorldRect();
    centre = {r.x + r.w / 2, r.y + r.h / 2};
    Widget* top = engine.HitTestAt(centre);  // lays the tree out: `clip` is current
    // Climbing from the hit widget accepts a press on a child as a press on `w`. A hit on a
    // sibling or on the parent never meets `w` and is refused.
    for (Widget* p = top; p; p = p->Parent())
        if (p == w) return top;
    if (!w->clip.Contains(centre))
        why = path + " is out of view (scrolled or clipped away)";
    else
        why = path + " is covered by " + (top ? top->Path() : std::string("nothing"));
    return nullptr;
}

nlohmann::ordered_json ScriptRunner::Tap(const std::string& path) {
    Vec2 centre;
    std::string why;
    Widget* top = TouchableAt(engine_, path, centre, why);
    if (!top) return Fail("tap", why);
    if (auto* b = dynamic_cast<Button*>(top); b && !b->interactable) return Fail("tap", path + " is not interactable");
    // Press and release share one point and both go in before the single frame, so nothing can
    // move between them.
    engine_.PushTouch({0, centre, TouchPhase::Began});
    engine_.PushTouch({0, centre, TouchPhase::Ended});
    engine_.RunFrame(1.0 / 60.0);
    return {{"cmd", "tap"}, {"ok", true}, {"widget", path}, {"screen", engine_.ActiveSceneName()}};
}

}  // namespace engine
