#pragma once
#include <string>

// The one order in which a colony is looked for in the data folder, for the title screen
// and for the colony screen opened without a carried state: "save.txt", then
// "reserveSave.txt", then a new game. A file that is there but cannot be used is kept
// aside and the player is told once what was loaded instead.
namespace SaveFallback {

// Which saves the save log says were written.
struct KnownSaves {
    bool save = false;
    bool reserve = false;
};
// Reads the log. No log: the save is there, the reserve unknown (an install from before
// the log). An unreadable log is kept aside and both saves are tried when present.
KnownSaves ReadKnownSaves();

struct Outcome {
    std::string loadedFrom;  // the file now in the carrier; empty when a new game begins
    std::string debugText;   // one line per file tried
};
// Loads the first usable save into the carrier: the save when known, then the reserve
// when known. With no save known nothing is loaded, unless `keptSave` names a save the
// caller has already kept aside (with its reason, for what the player is told).
Outcome LoadColony(bool signedIn, KnownSaves known, std::string keptSave = "");

}  // namespace SaveFallback
