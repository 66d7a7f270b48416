#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's options.
struct CommandLine {
    std::string dataDir;      // empty: the platform's preferences folder
    std::string lang;         // empty: the system language
    bool headless = false;
    std::string script;       // a file of automation commands ("-" for standard input)
    std::string screenshot;   // write a picture of the first screen and stop
    std::optional<uint64_t> seed;
    int width = 540, height = 960;  // the window's (or headless picture's) pixels
    double clockOffset = 0;   // headless: the virtual wall clock starts this many seconds later
    bool help = false;
    bool measureStartup = false;  // report the time to the first frame drawn, then stop
    std::vector<std::string> extra;  // options that later parts of the game add (name=value)

    // Parses argv; on a bad option returns false with a message for the player.
    bool Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
};
