/*
 * The panel follows the panelShown flag of StatisticsLogic: Update opens or closes the modal
 * window to match and, while it is open, writes both figures anew each frame. The close button
 * only tells the logic, and the window goes on a later Update. The callback given to OpenModal
 * clears the widget pointers and isOpen, however the window was closed.
 */
#include "app/views/statistics_gui.h"

#include "app/views/view_texts.h"
#include "core/misc_func.h"

using namespace engine;

namespace {

constexpr float kWidth = 860;
constexpr const char* kUnknown = "—";

// A clock text that still says something at zero.
std::string Clock(int seconds) {
    std::string text = MiscFunc::TimeToString(seconds);
    // TimeToString may give an empty text, as for zero; then a plain 0 with the unit of seconds
    // stands in.
    return text.empty() ? "0" + Loc("second") + "." : text;
}

}  // namespace

void StatisticsGUI::Update() {
    StatisticsLogic* logic = StatisticsLogic::Instance();
    if (!logic || !logic->panelShown) {
        if (isOpen) HideDialog();
        return;
    }
    // If the texts are not ready yet, isOpen stays false and the next frame tries again.
    if (!isOpen && views::TextsReady()) ShowDialog();
    if (isOpen) SetValues(logic->statistic);
}

void StatisticsGUI::ShowDialog() {
    const Theme& th = Theme::Current();
    isOpen = true;
    root = UiKit::OpenModal(E().Modals(), "statsPanel", kWidth, 0, [this] {
        root = nullptr;
        // Dump tests these pointers, so they must not outlive the window.
        gameTime = overallTime = nullptr;
        isOpen = false;
        // The logic is told only if it still has the panel shown.
        if (auto* logic = StatisticsLogic::Instance(); logic && logic->panelShown) logic->OnStatBgClick();
    });
    Panel* w = UiKit::DialogWindow(root);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    views::Caption(*w, "title", "statistic", th.font.title, th.height.small)->bold = true;
    // The figure under its name, across the whole window: a colony's age runs to four parts.
    auto line = [&](const std::string& name, const std::string& key) {
        Widget* block = UiKit::MakeColumn(*w, name, th.space.xs);
        block->layout.align = Align::Stretch;
        block->layout.fitContent = true;
        views::Caption(*block, "label", key, th.font.body, th.height.small, th.colour.textDim);
        Text* value = UiKit::MakeLabel(*block, "value", "", th.font.title, th.height.small);
        value->bold = true;
        return value;
    };
    gameTime = line("gameTime", "stats_game_time");
    overallTime = line("overallTime", "stats_colony_age");
    Button* close = views::KeyButton(*w, "close", "close", th.colour.accent);
    close->onClick.AddListener([] {
        if (auto* logic = StatisticsLogic::Instance()) logic->OnStatBgClick();
    });
}

void StatisticsGUI::HideDialog() {
    if (root) E().Modals().Close(root);  // its onClose forgets the widgets
    isOpen = false;
}

// Needs the two texts made by ShowDialog, so Update calls it only while isOpen is set.
void StatisticsGUI::SetValues(const StatisticsLogic::Statistic& statistics) {
    views::SetText(gameTime, Clock(statistics.gameTime));
    std::optional<int> age;
    if (auto* logic = StatisticsLogic::Instance()) age = logic->ColonyAge();
    // A colony without an age shows a dash, which keeps it apart from an age of zero.
    views::SetText(overallTime, age ? Clock(*age) : kUnknown);
}

nlohmann::ordered_json StatisticsGUI::Dump() const {
    return {{"isOpen", isOpen},
            {"gameTime", gameTime ? gameTime->text : ""},
            {"overallTime", overallTime ? overallTime->text : ""}};
}
