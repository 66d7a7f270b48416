#include "app/views/top_message_view.h"

#include "app/views/view_texts.h"
#include "characters/skills_manager.h"
#include "core/colony_hooks.h"
#include "economy/colony_lvl_manager.h"

using namespace engine;

void TopMessageView::Start() {
    const Theme& th = Theme::Current();
    panel = GetScene()->Root().Add<Panel>("topMessage");
    panel->Anchor(0.5f, 0).Size(kWidth, 2 * th.height.normal).At(0, th.space.xl);
    panel->color = th.colour.panelDark;
    panel->border = th.colour.gold;
    panel->radius = th.radius.large;
    panel->Column(0, Insets::All(th.space.s));
    panel->layout.align = Align::Stretch;
    text = UiKit::MakeLabel(*panel, "text", "", th.font.title, 2 * th.height.normal - 2 * th.space.s, th.colour.gold);
    text->bold = true;
    panel->visible = false;
    if (auto* lvl = ColonyLvlManager::Instance()) levelRevision_ = lvl->messageRevision;
    if (auto* skills = SkillsManager::Instance()) skillRevision_ = skills->messageRevision;
}

void TopMessageView::Show(const std::string& message) {
    // A message manager of the game's own takes them when there is one.
    if (ColonyHooks::topMessage) return;
    text->text = message;
    panel->visible = true;
    panel->BringToFront();
    shownAt_ = E().Time().unscaledTime;
}

void TopMessageView::Update() {
    if (auto* lvl = ColonyLvlManager::Instance(); lvl && lvl->messageRevision != levelRevision_) {
        levelRevision_ = lvl->messageRevision;
        Show(lvl->lastMessage);
    }
    if (auto* skills = SkillsManager::Instance(); skills && skills->messageRevision != skillRevision_) {
        skillRevision_ = skills->messageRevision;
        Show(skills->lastMessage);
    }
    if (panel->visible && E().Time().unscaledTime - shownAt_ > kShowSeconds) panel->visible = false;
}

nlohmann::ordered_json TopMessageView::Dump() const {
    return {{"shown", panel && panel->visible}, {"text", text ? text->text : ""}};
}
