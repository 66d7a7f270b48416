/*
 * Puts the export and import buttons into the settings dialog, shows there how the last move went,
 * and asks before an import goes through. The buttons only forward taps to ColonyMover; its change
 * signal marks the view dirty, and Update then opens or closes the question to match confirmShown.
 * The result line is followed apart from that, by comparing revision numbers each frame. The row
 * widgets belong to the settings dialog, so Update drops its pointers once that dialog is no
 * longer the current one.
 */
#include "app/views/colony_move_view.h"

#include "app/views/settings_view.h"
#include "app/views/view_texts.h"
#include "persistence/colony_mover.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {
constexpr float kQuestionWidth = 900;

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

void ColonyMoveView::Start() {
    if (ColonyMover* mover = ColonyMover::Instance())
        moverChanged_ = mover->changed.Connect([this] { dirty_ = true; });
}

void ColonyMoveView::AddSettingsRows(Widget& window, Panel* dialog) {
    const Theme& th = Theme::Current();
    canvas_ = dialog;
    // Makes ShowOutcome fill the new label again: with outcomeRevision at 3, 0 differs from it and
    // the last result reappears in a reopened dialog. A revision still at 0 leaves the label
    // hidden.
    shownRevision_ = 0;
    Widget* row = UiKit::MakeRow(window, "move", th.space.m);
    row->size = {100, th.height.normal};
    row->layout.align = Align::Stretch;
    exportBt = views::KeyButton(*row, "exportBt", "move_export", th.colour.accent);
    importBt = views::KeyButton(*row, "importBt", "move_import", th.colour.panelLight);
    exportBt->grow = importBt->grow = 1;
    exportBt->onClick.AddListener([] {
        Click();
        if (auto* m = ColonyMover::Instance()) m->OnExportClick();
    });
    importBt->onClick.AddListener([] {
        Click();
        if (auto* m = ColonyMover::Instance()) m->OnImportClick();
    });
    resultText = UiKit::MakeLabel(window, "moveResult", "", th.font.caption, th.font.caption * 2.6f);
    resultText->visible = false;
    dirty_ = true;
}

void ColonyMoveView::ShowOutcome() {
    ColonyMover* mover = ColonyMover::Instance();
    // The revision is recorded only past this check, so an outcome that comes before the texts are
    // ready is tried again next frame instead of being lost.
    if (!mover || !resultText || shownRevision_ == mover->outcomeRevision || !views::TextsReady()) return;
    shownRevision_ = mover->outcomeRevision;
    const ColonyMover::Outcome& o = mover->outcome;
    resultText->visible = !o.key.empty();
    if (o.key.empty()) return;
    const Theme& th = Theme::Current();
    // Told by a mark as well as by its colour.
    views::SetText(resultText, (o.ok ? "✅ " : "❌ ") + Loc(o.key));
    resultText->color = o.ok ? th.colour.good : th.colour.bad;
}

void ColonyMoveView::Update() {
    if (canvas_) {
        // Has to run before ShowOutcome, which would otherwise write to a label whose dialog is
        // closed or replaced.
        auto* view = engine::Instance<SettingsView>();  // cached: this runs every frame
        if (!view || view->settingsCanvas != canvas_) {
            canvas_ = nullptr;
            exportBt = importBt = nullptr;
            resultText = nullptr;
        }
    }
    ShowOutcome();
    if (!dirty_) return;
    ColonyMover* mover = ColonyMover::Instance();
    if (!mover) return;
    if (!mover->confirmShown && importDialog) E().Modals().Close(importDialog);
    if (mover->confirmShown && !importDialog) {
        if (!views::TextsReady()) return;  // asked again next frame
        OpenQuestion();
    }
    dirty_ = false;
}

void ColonyMoveView::OpenQuestion() {
    const Theme& th = Theme::Current();
    ColonyMover* mover = ColonyMover::Instance();
    importDialog = UiKit::OpenModal(E().Modals(), "importColony", kQuestionWidth, 0, [this] {
        // Cleared before the mover is told, so the view already counts the question as closed. If
        // confirmShown is already false, a button or the mover has settled the matter and no
        // cancel is sent.
        importDialog = nullptr;
        // The back key is "cancel".
        if (auto* m = ColonyMover::Instance(); m && m->confirmShown) m->OnImportCancel();
    });
    Panel* w = UiKit::DialogWindow(importDialog);
    w->layout.fitContent = true;
    views::Picture(*w, "icon", "emoji:📦", th.height.large)->preserveAspect = true;
    views::Caption(*w, "title", "move_import_title", th.font.title, th.font.title * 1.4f)->bold = true;
    std::string text = Loc("move_import_text");
    // Each mark is three characters long, hence the 3. With level 7 and day 31, "Lvl {0}, day {1}"
    // becomes "Lvl 7, day 31". Only the first of each mark is replaced, and a translation without
    // one is left as it is.
    for (auto [mark, value] : {std::pair{"{0}", mover->importLvl}, std::pair{"{1}", mover->importDay}})
        if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, 3, std::to_string(value));
    UiKit::MakeLabel(*w, "text", text, th.font.body, th.font.body * 5, th.colour.textDim);
    Widget* row = UiKit::MakeRow(*w, "buttons", th.space.m);
    row->size = {100, th.height.normal};
    row->layout.align = Align::Stretch;
    Button* accept = views::KeyButton(*row, "accept", "move_import_accept", th.colour.bad);
    Button* cancel = views::KeyButton(*row, "cancel", "cancel", th.colour.panelLight);
    accept->grow = cancel->grow = 1;
    // Neither button closes the dialog: the answer goes to the mover, and Update closes the
    // question when it finds confirmShown false.
    accept->onClick.AddListener([] {
        Click();
        if (auto* m = ColonyMover::Instance()) m->OnImportAccept();
    });
    cancel->onClick.AddListener([] {
        Click();
        if (auto* m = ColonyMover::Instance()) m->OnImportCancel();
    });
}

nlohmann::ordered_json ColonyMoveView::Dump() const {
    // A hidden line is reported as empty, even if an older text is still in it.
    return {{"questionOpen", importDialog != nullptr},
            {"result", resultText && resultText->visible ? resultText->text : ""}};
}
