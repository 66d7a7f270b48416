/*
 * Keeps the review dialog in step with the review manager's flag, polled each frame: Update opens
 * the dialog when the flag is up and closes it when the flag is down. The three buttons report an
 * answer to the manager and do not close the dialog themselves. Closing it any other way counts as
 * "later".
 */
#include "app/views/review_view.h"

#include "app/views/view_texts.h"
#include "core/rewiew_manager.h"

using namespace engine;

namespace {
constexpr float kWidth = 860;
}  // namespace

void ReviewView::Update() {
    RewiewManager* review = RewiewManager::Instance();
    if (!review || !review->reviewDialog) {
        // The flag is already down or the manager gone, so the close callback sends no second
        // answer.
        if (reviewDialog) E().Modals().Close(reviewDialog);  // its onClose forgets the widgets
        return;
    }
    if (!reviewDialog && views::TextsReady()) Open();
}

void ReviewView::Open() {
    const Theme& th = Theme::Current();
    reviewDialog = UiKit::OpenModal(E().Modals(), "reviewDialog", kWidth, 0, [this] {
        reviewDialog = nullptr;
        // Put away without an answer (the back key): asked again later, as the player did not refuse.
        if (auto* r = RewiewManager::Instance(); r && r->reviewDialog) r->OnLaterBtClick();
    });
    Panel* w = UiKit::DialogWindow(reviewDialog);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    views::Caption(*w, "title", "review", th.font.title, th.height.small)->bold = true;
    views::Caption(*w, "text", "review_text", th.font.body, th.font.body * 5);
    Button* rate = views::KeyButton(*w, "rateBt", "rate", th.colour.good);
    rate->onClick.AddListener([] {
        if (auto* r = RewiewManager::Instance()) r->OnAcceptBtClick();
    });
    Widget* buttons = UiKit::MakeRow(*w, "buttons", th.space.m);
    buttons->size = {100, th.height.normal};
    buttons->layout.align = Align::Stretch;
    Button* later = views::KeyButton(*buttons, "laterBt", "later", th.colour.accent);
    later->grow = 1;
    later->onClick.AddListener([] {
        if (auto* r = RewiewManager::Instance()) r->OnLaterBtClick();
    });
    Button* no = views::KeyButton(*buttons, "noBt", "review_no", th.colour.panelLight);
    no->grow = 1;
    no->onClick.AddListener([] {
        if (auto* r = RewiewManager::Instance()) r->OnDeniedBtClick();
    });
}

nlohmann::ordered_json ReviewView::Dump() const { return {{"open", reviewDialog != nullptr}}; }
