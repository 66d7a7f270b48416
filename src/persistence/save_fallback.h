#pragma once
#include <string>

// How a colony is looked for in the data folder, for the title screen and for the colony
// screen opened without a carried state: "save.txt" and "reserveSave.txt" are both tried,
// whatever the save log says, and the newest one that can be used is loaded; with neither,
// a new game. A file that is there but cannot be used is kept aside and the player is told
// once what was loaded instead.
namespace SaveFallback {

// Which saves the save log says were written: a hint only. A file the log names is tried
// even when it is missing (its loader reports it), a file on disk is tried even when the
// log does not name it.
struct KnownSaves {
    bool save = false;
    bool reserve = false;
};
// Reads the log. No log: the save is expected (an install from before the log). An
// unreadable log is kept aside and the save is expected.
KnownSaves ReadKnownSaves();

// Files the caller has already kept aside, each "<aside name> (<reason>)", for what the
// player is told.
struct KeptAside {
    std::string save;
    std::string reserve;
};

struct Outcome {
    std::string loadedFrom;  // the file now in the carrier; empty when a new game begins
    std::string debugText;   // one line per file tried
};
// Reads both saves and puts the newest usable one into the carrier: the later of its
// `latestSeenTime` and `timeOfSave`, the save on a tie or when either cannot be told. The
// other file, when usable, stays on disk as it is; an unusable one is kept aside.
Outcome LoadColony(bool signedIn, KnownSaves known, KeptAside kept = {});

}  // namespace SaveFallback
