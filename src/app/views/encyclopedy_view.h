#pragma once
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The encyclopedia (EncyclopedyLogic): a full-screen page over the colony with a button for
// each page and the page shown below them, scrolled when it is long. The back key closes it.
class EncyclopedyView : public engine::Behaviour {
public:
    engine::Panel* rootObj = nullptr;  // MainScene/encyclopedy
    std::vector<engine::Button*> pageBts;
    engine::ScrollView* page = nullptr;
    engine::Text* pageTitle = nullptr;
    engine::Text* pageText = nullptr;

    // The page keys in the order of the logic's pages: its title (also its button) and its text.
    static const char* TitleKey(int ind);
    static const char* TextKey(int ind);

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Build();
    void Show();
    engine::Connection changed_;
    bool dirty_ = true;
    int shownPage_ = -1;
    engine::Panel* backGuard_ = nullptr;
};
