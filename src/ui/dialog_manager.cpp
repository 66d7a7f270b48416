#include "ui/dialog_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace {

// The length in bytes of the UTF-8 character that starts at `at`.
size_t CharLength(const std::string& s, size_t at) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - at);
}

}  // namespace

void DialogController::Start() {
    dialogText.clear();
    letters = 0;
    dialodHasEnd = tapText = false;
    started_ = true;
    Restart();
}

void DialogController::Restart() {
    if (typing_) StopRoutine(typing_);
    typing_ = StartRoutine(Type());
}

// A letter, then 1 / speed seconds of real time, then the next. A frame that comes late (a slow
// device, a frame rate held low) types every letter that was due by then, so the speed is in
// real seconds whatever the frame rate.
engine::Routine DialogController::Type() {
    const double step = 1.0 / std::max(1.f, textApearSpeed);
    double due = engine::E().Time().unscaledTime;  // when the next letter is due
    double asked = due;                            // where the last wait ended (the next one counts from there)
    while (dialogText.size() < dialogString.size()) {
        const double now = engine::E().Time().unscaledTime;
        while (dialogText.size() < dialogString.size() && due <= now + 1e-9) {
            dialogText += dialogString.substr(dialogText.size(), CharLength(dialogString, dialogText.size()));
            ++letters;
            due += step;
        }
        changed.Emit();
        co_await engine::WaitForSecondsRealtime(due - asked);
        asked = due;
    }
    dialodHasEnd = tapText = true;
    changed.Emit();
}

void DialogController::OnDialogTap() {
    if (!started_) return;
    if (!dialodHasEnd) {
        // A hurry never slows a fast line down.
        if (textApearSpeed < kHurriedSpeed) {
            textApearSpeed = kHurriedSpeed;
            Restart();
        }
        return;
    }
    if (auto* manager = DialogManager::Instance())
        manager->DialogDone(this);
    else
        Destroy();
}

nlohmann::ordered_json DialogController::Dump() const {
    return {{"dialogString", dialogString}, {"dialogText", dialogText},     {"letters", letters},
            {"textApearSpeed", textApearSpeed}, {"dialodHasEnd", dialodHasEnd}, {"charInd", charInd}};
}

DialogManager* DialogManager::Instance() { return engine::Instance<DialogManager>(); }

void DialogManager::StartDialog(int) {}
void DialogManager::StartQuestDialog(int) {}

void DialogManager::Play(std::vector<Dialog> sequence) {
    CloseShown();
    currentDialog = std::move(sequence);
    dialogInd = 0;
    if (currentDialog.empty()) return;
    if (engine::E().TimeScale() > 0) timeScaleBefore = engine::E().TimeScale();
    engine::E().SetTimeScale(0);
    CreateNextDialog();
}

DialogController* DialogManager::CreateDialogWindow(const Dialog& dialog) {
    CloseShown();
    engine::Scene* scene = GetScene() ? GetScene() : engine::E().ActiveScene();
    if (!scene) return nullptr;
    auto* window = scene->Add<DialogController>();
    window->dialogString = dialog.text;
    window->emotionType = dialog.emotionType;
    window->charInd = dialog.charInd;
    window->textApearSpeed = textAppearSpeed;
    shown = window;
    changed.Emit();
    return window;
}

void DialogManager::CreateNextDialog() {
    if (dialogInd >= 0 && dialogInd < static_cast<int>(currentDialog.size())) {
        CreateDialogWindow(currentDialog[static_cast<size_t>(dialogInd)]);
        return;
    }
    CloseShown();
    currentDialog.clear();
    engine::E().SetTimeScale(timeScaleBefore);
    timeScaleBefore = 1;
    changed.Emit();
}

void DialogManager::DialogDone(DialogController* window) {
    if (!window || window != shown) return;
    CloseShown();
    ++dialogInd;
    CreateNextDialog();
}

void DialogManager::Skip() {
    if (!shown && currentDialog.empty()) return;
    dialogInd = static_cast<int>(currentDialog.size());
    CreateNextDialog();
}

void DialogManager::CloseShown() {
    if (!shown) return;
    if (!shown->IsDestroyed()) shown->Destroy();
    shown = nullptr;
}

void DialogManager::OnDestroy() { shown = nullptr; }

nlohmann::ordered_json DialogManager::Dump() const {
    return {{"dialogInd", dialogInd},
            {"currentDialog", currentDialog.size()},
            {"textAppearSpeed", textAppearSpeed},
            {"shown", shown ? shown->dialogText : std::string()}};
}
