/*
 * Keeps a modal card in step with UnitInfo, polling it on each Update. The card is closed when
 * nothing is to be shown, and a changed revision closes the old card and opens a new one, so its
 * widgets are not edited in place. Open builds the header, the figure lines and the table, and
 * remembers the revision they were built from; the close callback compares against it to tell a
 * dismissal from a replacement.
 */
#include "app/views/unit_info_view.h"

#include <array>

#include "app/views/view_texts.h"
#include "battle/unit_info.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kWidth = 980;
constexpr float kLabelWidth = 290;
// Also the names of the cell widgets, so the cells given to the table must come in this order.
const char* const kKinds[3] = {"slash", "pierce", "smash"};  // the table's columns
}

void UnitInfoView::Update() {
    UnitInfo* info = UnitInfo::Instance();
    if (!info || !info->shown) {
        if (root) E().Modals().Close(root);  // its onClose forgets the widgets
        return;
    }
    if (root && shownRevision_ == info->revision) return;
    // The old card must go before Open stores the new revision: its close callback would otherwise
    // find the two equal and put away the info about to be shown.
    if (root) E().Modals().Close(root);
    Open();
}

void UnitInfoView::Open() {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    // Update has checked that the instance exists; Open must not be called without that.
    UnitInfo& info = *UnitInfo::Instance();
    shownRevision_ = info.revision;
    root = OpenModal(E().Modals(), "unitInfo", kWidth, 0, [this] {
        root = nullptr;
        // Closed by the back key: the card is put away; replaced by another card: nothing.
        if (auto* i = UnitInfo::Instance(); i && i->revision == shownRevision_) i->OnCloseClick();
    });
    Panel* w = DialogWindow(root);
    w->layout.fitContent = true;
    Widget* head = MakeRow(*w, "header", th.space.m);
    head->size.y = th.height.large * 1.4f;
    head->layout.align = Align::Center;
    views::Picture(*head, "picture", info.sprite, th.height.large * 1.4f);
    Text* name = MakeLabel(*head, "name", info.name, th.font.title, th.height.large);
    name->grow = 1;
    name->bold = true;
    name->align = Text::Align::Left;
    auto line = [&](const std::string& rowName, const std::string& label, const std::string& value) {
        Widget* r = MakeRow(*w, rowName, th.space.s);
        r->size.y = th.height.small;
        r->layout.align = Align::Center;
        Text* l = MakeLabel(*r, "label", label, th.font.body, th.height.small, th.colour.textDim);
        l->size.x = kLabelWidth;
        l->align = Text::Align::Left;
        Text* v = MakeLabel(*r, "value", value, th.font.body, th.height.small);
        v->grow = 1;
        v->align = Text::Align::Right;
    };
    // Damage and defence as a table, a column per kind: each figure stays beside its kind
    // on one line in either language.
    auto table = [&](const std::string& rowName, const std::string& label, const std::array<std::string, 3>& cells,
                     float font, Color colour) {
        Widget* r = MakeRow(*w, rowName, th.space.s);
        // The caption font marks the heading row, which has its own height apart from the rows of
        // figures.
        r->size.y = font == th.font.caption ? th.font.caption * 1.6f : th.height.small;
        r->layout.align = Align::Center;
        Text* l = MakeLabel(*r, "label", label, th.font.body, r->size.y, th.colour.textDim);
        l->size.x = kLabelWidth;
        l->align = Text::Align::Left;
        for (size_t k = 0; k < cells.size(); ++k) {
            Text* v = MakeLabel(*r, kKinds[k], cells[k], font, r->size.y, colour);
            // Equal shares beside a label of fixed width keep the columns lined up from row to
            // row.
            v->grow = 1;
            v->wrap = false;
            v->align = Text::Align::Right;
        }
    };
    line("health", "❤️ " + Loc("battle_hp"), info.health);
    table("kinds", "", {Loc("battle_slash"), Loc("battle_pierce"), Loc("battle_smash")}, th.font.caption,
          th.colour.textDim);
    table("damage", "⚔️ " + Loc("battle_damage"), {info.slashDamage, info.piersingDamage, info.smashDamage},
          th.font.body, th.colour.text);
    table("defence", "🛡 " + Loc("battle_defence"), {info.slashDefence, info.piersingDefence, info.smashDefence},
          th.font.body, th.colour.text);
    line("speed", "⏱ " + Loc("battle_attack_speed"), info.attackSpeed + " " + Loc("battle_seconds"));
    line("attack", "🎯 " + Loc("unit_attack_kind"), info.attackType);
    Button* close = MakeActionButton(*w, "close", Loc("close"), th.colour.panelLight);
    // The button just tells UnitInfo; the modal itself is closed by Update once it finds shown
    // false.
    close->onClick.AddListener([] {
        if (auto* i = UnitInfo::Instance()) i->OnCloseClick();
    });
}
