/*
 * Turns the program's arguments into the fields of CommandLine, and keeps the help text. Parse
 * goes through argv once from left to right and stops at the first bad option, leaving a message
 * in `error` and printing nothing itself. Options with a field of their own are stored there; the
 * rest go to `extra` as name=value text, which RunGame later splits into run options. When an
 * option is repeated, the later value wins.
 */
#include "app/command_line.h"

#include <charconv>

// Written by hand apart from Parse, so a new option goes into both, and the 540x960 here has to
// match the defaults in the struct.
std::string CommandLine::Usage() {
    return "Usage: colony [options]\n"
           "  --help              show this text\n"
           "  --data-dir DIR      folder for saves and settings (default: the user's app data folder)\n"
           "  --lang ru|en        language of the texts (default: the system language)\n"
           "  --headless          run without a window, on a virtual clock\n"
           "  --script FILE       run automation commands from FILE (- for standard input)\n"
           "  --screenshot FILE   save a PNG of the first screen and quit\n"
           "  --seed N            seed of the random source\n"
           "  --measure-startup   print the milliseconds to the first frame drawn and quit\n"
           "  --size WxH          window or headless picture size in pixels (default 540x960)\n"
           "  --clock-offset S    headless: start the virtual wall clock S seconds later (time away between runs)\n"
           "  --battle-sandbox    open a practice battle (see --wave, --wall)\n"
           "  --wave N            the wave of the practice battle\n"
           "  --wall N            the wall level of the practice battle\n"
           "  --ads-no-fill       no advert ever loads (each offer shows it cannot be watched)\n"
           "  --colony-file FILE  the file \"Export colony\" writes and \"Import colony\" reads\n"
           "                      (default: colonyExport.json in the data folder)\n";
}

// On false, the options before the bad one have already been stored. --help does not end the
// parsing, so a bad option after it still fails.
bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. A next argument that begins with "--" counts as a missing
        // value: "--lang --headless" fails. A single dash passes, which "--script -" needs.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--measure-startup") {
            measureStartup = true;
        } else if (arg == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (arg == "--lang") {
            if (!value(lang)) return false;
            if (lang != "ru" && lang != "en") {
                error = "--lang takes ru or en, not \"" + lang + "\"";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(script)) return false;
        } else if (arg == "--screenshot") {
            if (!value(screenshot)) return false;
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            uint64_t n = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // from_chars stops at the first character it cannot use, so the end is compared too:
            // "12x" is refused, as are "-1" and a number beyond 64 bits.
            if (ec != std::errc() || p != text.data() + text.size()) {
                error = "--seed takes a whole number, not \"" + text + "\"";
                return false;
            }
            seed = n;
        } else if (arg == "--size") {
            std::string text;
            if (!value(text)) return false;
            size_t x = text.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            if (ok) {
                // Each half must be a number right up to its end. "800x600" splits at 3 into 800
                // and 600; "800x" has an empty second half and "800x600x2" leaves "x2" unread, so
                // both fail.
                auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
                auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
                ok = e1 == std::errc() && p1 == text.data() + x && e2 == std::errc() && p2 == text.data() + text.size();
            }
            if (!ok || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + text + "\"";
                return false;
            }
            width = w;
            height = h;
        } else if (arg == "--clock-offset") {
            std::string text;
            if (!value(text)) return false;
            double s = -1;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            // Written as !(s >= 0) this also refuses NaN, which from_chars accepts as "nan" and
            // which s < 0 would let through.
            if (ec != std::errc() || p != text.data() + text.size() || !(s >= 0)) {
                error = "--clock-offset takes seconds of 0 or more, not \"" + text + "\"";
                return false;
            }
            clockOffset = s;
        } else if (arg == "--ads-no-fill") {
            extra.push_back("ads-no-fill=1");
        } else if (arg == "--colony-file") {
            std::string path;
            if (!value(path)) return false;
            // Only ever opened as a file: a name with a NUL or nothing in it is no file's.
            if (path.empty() || path.find('\0') != std::string::npos) {
                error = "--colony-file takes the path of a file";
                return false;
            }
            // The path may hold '=' itself, since ToRunOptions splits at the first one.
            extra.push_back("colony-file=" + path);
        } else if (arg == "--battle-sandbox") {
            extra.push_back("battle-sandbox=1");
        } else if (arg == "--wave" || arg == "--wall") {
            std::string text;
            if (!value(text)) return false;
            int n = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || p != text.data() + text.size() || n < 0) {
                error = arg + " takes a whole number of 0 or more, not \"" + text + "\"";
                return false;
            }
            // `n` serves only for the check; the text goes on as typed, with the dashes cut from
            // the name: "--wave 3" becomes "wave=3".
            extra.push_back(arg.substr(2) + "=" + text);
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}
