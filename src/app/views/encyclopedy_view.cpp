/*
 * Shows the encyclopedia's pages as the logic dictates: it keeps the widgets, while
 * EncyclopedyLogic decides whether the screen is open and on which page. Start builds the screen
 * once and connects to the logic's changed signal, which marks the view dirty. Update then hides
 * or raises the screen, and Show fills in the page. Button taps and the back key only call the
 * logic; the screen follows when the signal comes back.
 */
#include "app/views/encyclopedy_view.h"

#include "app/views/paragraph.h"
#include "app/views/view_texts.h"
#include "ui/encyclopedy_logic.h"

using namespace engine;

namespace {
// In the logic's page order: each page's title (also its button) and its text.
constexpr const char* kTitles[EncyclopedyLogic::kPageCount] = {
    "enc_works_title",   "enc_buildings_title", "enc_crafting_title", "enc_classes_title",
    "enc_battles_title", "enc_events_title",    "enc_caves_title"};
// Must keep the order of kTitles, as one index serves both. An entry left out at the end would
// compile and leave a null pointer there.
constexpr const char* kTexts[EncyclopedyLogic::kPageCount] = {
    "enc_works_text",   "enc_buildings_text", "enc_crafting_text", "enc_classes_text",
    "enc_battles_text", "enc_events_text",    "enc_caves_text"};
constexpr int kColumns = 4;
}  // namespace

const char* EncyclopedyView::TitleKey(int ind) {
    // An index outside the pages, such as -1, gives an empty key rather than a read past the
    // table.
    return ind >= 0 && ind < EncyclopedyLogic::kPageCount ? kTitles[ind] : "";
}

const char* EncyclopedyView::TextKey(int ind) {
    return ind >= 0 && ind < EncyclopedyLogic::kPageCount ? kTexts[ind] : "";
}

void EncyclopedyView::Start() {
    Build();
    if (auto* logic = EncyclopedyLogic::Instance()) changed_ = logic->changed.Connect([this] { dirty_ = true; });
}

void EncyclopedyView::Build() {
    const Theme& th = Theme::Current();
    views::ScreenFrame frame = views::MakeScreenFrame(GetScene()->Root(), "encyclopedy", "emoji:📖", th.space.m);
    rootObj = frame.screen;
    // Texts that are not read yet leave the title empty, and LocalizedLabels is given the label
    // with its key instead.
    views::SetText(frame.title, views::TextsReady() ? Loc("glossary") : "");
    if (!views::TextsReady())
        if (auto* labels = E().FindObjectOfType<LocalizedLabels>()) labels->Add(frame.title, "glossary");
    Button* close = UiKit::MakeActionButton(*frame.header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        if (auto* logic = EncyclopedyLogic::Instance()) logic->OnEcCloseClick();
    });

    // A button a page, four to a row (three with larger texts).
    Widget* pages = frame.body->Add<Widget>("pages");
    // Seven pages make rows of 4 and 3, or of 3, 3 and 1 with larger texts.
    pages->Grid(th.scale > 1 ? kColumns - 1 : kColumns, th.space.xs);  // larger texts: three to a row
    pages->layout.cellHeight = th.height.normal;
    pages->layout.fitContent = true;
    pages->layout.align = Align::Stretch;  // each button as wide as its cell
    for (int i = 0; i < EncyclopedyLogic::kPageCount; ++i) {
        Button* b = views::KeyButton(*pages, "page" + std::to_string(i), TitleKey(i), th.colour.panelLight);
        b->label->fontSize = th.font.caption;
        b->label->Fill(Insets::Sym(th.space.xs, 0));
        b->onClick.AddListener([i] {
            if (auto* logic = EncyclopedyLogic::Instance()) logic->OnEncBtClick(i);
        });
        pageBts.push_back(b);
    }

    Widget* content = nullptr;
    page = UiKit::MakeScrollList(*frame.body, "page", &content, th.space.m);
    page->grow = 1;
    page->size.y = 200;
    content->layout.padding = Insets::Sym(th.space.s, th.space.s);
    pageTitle = UiKit::MakeLabel(*content, "title", "", th.font.title, th.height.normal, th.colour.gold);
    pageTitle->bold = true;
    pageTitle->align = Text::Align::Left;
    // One line high for now; Show sets the real height for each page's text.
    pageText = UiKit::MakeLabel(*content, "text", "", th.font.body, th.font.body);
    pageText->align = Text::Align::Left;
}

// Does nothing until the logic has signalled a change, apart from the first pass, as dirty_ starts
// true.
void EncyclopedyView::Update() {
    if (!dirty_) return;
    EncyclopedyLogic* logic = EncyclopedyLogic::Instance();
    if (!logic || !rootObj) return;
    // The logic's rootObj is read as its open flag.
    if (!logic->rootObj) {
        dirty_ = false;
        // Forgetting the page makes the next opening fill it in again and start from the top.
        shownPage_ = -1;
        rootObj->visible = false;
        if (backGuard_) E().Modals().Close(backGuard_);
        return;
    }
    if (!views::TextsReady()) return;  // stays marked until the texts are there
    dirty_ = false;
    if (!rootObj->visible) {
        rootObj->visible = true;
        rootObj->BringToFront();
    }
    // One guard per opening: a change of page while the screen is open finds it in place.
    if (!backGuard_)
        backGuard_ = E().Modals().PushGuard("encyclopedy", [this] {
            // The back key has used up the guard, so the pointer is dropped before the logic is
            // told to close; Update hides the screen afterwards.
            backGuard_ = nullptr;
            if (auto* l = EncyclopedyLogic::Instance()) l->OnEcCloseClick();
        });
    Show();
}

void EncyclopedyView::Show() {
    const Theme& th = Theme::Current();
    EncyclopedyLogic* logic = EncyclopedyLogic::Instance();
    for (int i = 0; i < static_cast<int>(pageBts.size()); ++i)
        pageBts[static_cast<size_t>(i)]->color = i == logic->pageInd ? th.colour.accent : th.colour.panelLight;
    // The same page again keeps its text and the reader's scroll position; only the buttons'
    // colours were renewed.
    if (shownPage_ == logic->pageInd) return;
    shownPage_ = logic->pageInd;
    views::SetText(pageTitle, Loc(TitleKey(logic->pageInd)));
    std::string text = Loc(TextKey(logic->pageInd));
    views::SetText(pageText, text);
    // The column's width inside the frame and the scroll's padding.
    float width = E().CanvasSize().x - 2 * th.space.m - 2 * th.space.s;
    // The height is worked out by hand from the width: a canvas of 1080 with spaces of 20 and 10
    // leaves 1080 - 40 - 20 = 1020 for the lines.
    pageText->size.y = views::ParagraphHeight(text, th.font.body, width);
    page->ScrollTo({0, 0});
}

// The page is -1 while none is shown, which includes a closed screen.
nlohmann::ordered_json EncyclopedyView::Dump() const {
    return {{"open", rootObj && rootObj->visible}, {"page", shownPage_}};
}
