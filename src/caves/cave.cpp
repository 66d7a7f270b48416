#include "caves/cave.h"

std::vector<Cave> caves::LoadCaves(std::string& error) {
    error = "not read yet";
    return std::vector<Cave>(kCaveCount);
}
