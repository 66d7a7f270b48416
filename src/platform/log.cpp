/*
 * Writes each line to stderr unless quiet, then passes it to the sink if one is set; both settings
 * live in function-local statics, so they exist from their first use, even during static
 * initialisation.
 */
#include "platform/log.h"

#include <cstdio>

namespace engine::Log {
namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
bool& Quiet() {
    static bool quiet = false;
    return quiet;
}
void Write(bool isError, const std::string& line) {
    if (!Quiet()) std::fprintf(stderr, "%s%s\n", isError ? "error: " : "", line.c_str());
    if (CurrentSink()) CurrentSink()(isError, line);
}
}  // namespace

void Info(const std::string& line) { Write(false, line); }
void Error(const std::string& line) { Write(true, line); }
Sink SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}
void SetQuiet(bool quiet) { Quiet() = quiet; }
bool IsQuiet() { return Quiet(); }

}  // namespace engine::Log
