#pragma once
#include <functional>
#include <string>

namespace engine {

// Plain-text debug log. Lines go to stderr; tests may add a sink to look at them.
namespace Log {
void Info(const std::string& line);
void Error(const std::string& line);
using Sink = std::function<void(bool isError, const std::string& line)>;
// Replaces the sink (an empty function restores the default) and returns the old one.
Sink SetSink(Sink sink);
void SetQuiet(bool quiet);  // silences stderr, the sink still gets the lines
bool IsQuiet();
}  // namespace Log

}  // namespace engine
