#pragma once
#include "platform/behaviour.h"
#include "platform/signal.h"

// The encyclopedia from the main menu: a panel of reference pages, one shown at a time. Rules
// only; the view holds the pages' texts and draws what these fields say.
class EncyclopedyLogic : public engine::Behaviour {
public:
    static EncyclopedyLogic* Instance();
    // Works, buildings, crafting, classes and skills, battles and damage, events, caves.
    static constexpr int kPageCount = 7;

    bool rootObj = false;  // the panel is open
    int pageInd = 0;       // the page shown

    // The panel opened or closed, or another page shows.
    engine::Signal<> changed;

    void OnEcOpenClick();
    void OnEcCloseClick();
    // Shows page `ind` alone; false for a page that does not exist.
    bool OnEncBtClick(int ind);

    nlohmann::ordered_json Dump() const override;
};
