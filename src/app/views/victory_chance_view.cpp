/*
 * Builds a small panel with the estimated chance of winning and keeps it current: a percentage, a
 * coloured bar and the number of battles run. Start lays the panel out, then Update hands the
 * subject's camp to VictoryChance each frame and calls Show only when a value differs from the one
 * last drawn. Show copies those values into the shown fields, which is what lets unchanged frames
 * be skipped.
 */
#include "app/views/victory_chance_view.h"

#include "app/views/view_texts.h"
#include "battle/victory_chance.h"

using namespace engine;

namespace {
constexpr float kPanelWidth = 520;
}

void VictoryChanceView::Start() {
    const Theme& th = Theme::Current();
    Widget* host = parent;
    if (!host) {
        // With neither a parent nor a scene the panel stays null, and Update returns early for as
        // long as it is.
        if (!GetScene()) return;
        host = &GetScene()->Root();
    }
    panel = UiKit::MakePanel(*host, "victoryChance", 0, 0, kPanelWidth, 0, th.colour.panelDark, th.radius.normal);
    panel->Column(th.space.xs, Insets::All(th.space.s));
    panel->layout.align = Align::Stretch;
    panel->layout.fitContent = true;
    Widget* top = UiKit::MakeRow(*panel, "top", th.space.s);
    top->size.y = th.height.small;
    top->layout.align = Align::Center;
    titleText = views::Caption(*top, "title", "chance_of_victory", th.font.caption, th.height.small, th.colour.textDim);
    titleText->grow = 1;
    titleText->align = Text::Align::Left;
    percentText = UiKit::MakeLabel(*top, "percent", "", th.font.body, th.height.small, th.colour.gold);
    percentText->size.x = 150;
    percentText->align = Text::Align::Right;
    percentText->bold = true;
    chanceFill = views::Bar(*panel, "bar", 14, th.colour.good);
    static_cast<Image*>(chanceFill->Parent())->color = th.colour.panelLight;  // the track shows on the dark panel
    runsText = UiKit::MakeLabel(*panel, "runs", "", th.font.caption, th.font.caption * 1.4f, th.colour.textDim);
    runsText->align = Text::Align::Left;
    Show();
}

void VictoryChanceView::Update() {
    VictoryChance* chance = VictoryChance::Instance();
    if (!chance || !panel) return;
    if (subject) chance->Follow(subject());
    // The revision catches a change that leaves both counts and the computing flag as they were.
    if (shownDone_ != chance->runsDone || shownWins_ != chance->wins || shownComputing_ != chance->computing ||
        shownRevision_ != chance->revision)
        Show();
}

void VictoryChanceView::Show() {
    VictoryChance* chance = VictoryChance::Instance();
    const Theme& th = Theme::Current();
    bool any = chance && (chance->computing || chance->HasEstimate());
    panel->visible = any;
    if (!any) return;
    shownDone_ = chance->runsDone;
    shownWins_ = chance->wins;
    shownComputing_ = chance->computing;
    shownRevision_ = chance->revision;
    views::SetText(percentText, chance->HasEstimate() ? std::to_string(chance->Percent()) + " %" : "…");
    chanceFill->fillAmount = chance->Share();
    float share = chance->Share();
    // From 0.7 up the bar is good, from 0.4 up gold, below that bad: a share of 0.55 fills just
    // over half the bar in gold.
    chanceFill->color = share >= 0.7f ? th.colour.good : share >= 0.4f ? th.colour.gold : th.colour.bad;
    percentText->color = chance->HasEstimate() ? chanceFill->color : th.colour.textDim;
    std::string runs = Loc("chance_runs") + ": " + std::to_string(chance->runsDone);
    // While battles still run the count reads like 120 / 400; afterwards the target is dropped and
    // 400 stands alone.
    if (chance->computing) runs += " / " + std::to_string(chance->runs);
    views::SetText(runsText, runs);
}

nlohmann::ordered_json VictoryChanceView::Dump() const {
    nlohmann::ordered_json j;
    j["shown"] = panel && panel->visible;
    j["percent"] = percentText ? percentText->text : "";
    j["runs"] = runsText ? runsText->text : "";
    j["fill"] = chanceFill ? chanceFill->fillAmount : 0;
    return j;
}
