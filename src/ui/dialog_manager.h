#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"

// One line of a character's talk.
struct Dialog {
    enum class EmotionTypes { DEFAULT = 0 };
    std::string text;
    int charInd = 0;  // who speaks: the portrait of that character
    EmotionTypes emotionType = EmotionTypes::DEFAULT;

    const std::string& Text() const { return text; }
    int CharInd() const { return charInd; }
    EmotionTypes EmotionType() const { return emotionType; }
};

// One character dialog window's text as it is typed: a letter at a time at textApearSpeed
// letters a second of real time; a tap hurries it, a tap once it is all there goes on to the
// next line. Holds no widget: the dialog view draws dialogText, the portrait and the hint.
class DialogController : public engine::Behaviour {
public:
    static constexpr float kHurriedSpeed = 30;  // letters a second once tapped

    std::string dialogString;    // the whole line
    float textApearSpeed = 20;   // letters a second
    std::string dialogText;      // what is typed so far
    bool dialodHasEnd = false;   // all typed: the tap hint shows
    bool tapText = false;        // the hint "tap to go on"
    int charInd = 0;
    Dialog::EmotionTypes emotionType = Dialog::EmotionTypes::DEFAULT;
    size_t letters = 0;          // letters typed (a letter is a whole character, however many bytes)

    engine::Signal<> changed;    // a letter came, or the line ended

    const std::string& DialogString() const { return dialogString; }
    void DialogString(std::string s) { dialogString = std::move(s); }
    float TextApearSpeed() const { return textApearSpeed; }
    void TextApearSpeed(float v) { textApearSpeed = v; }

    void Start() override;
    void OnDialogTap();
    nlohmann::ordered_json Dump() const override;

private:
    engine::Routine Type();
    void Restart();
    engine::RoutineId typing_ = 0;
    bool started_ = false;
};

// The character dialogs: a sequence of lines, one window at a time. The game carries no talk of
// its own, so StartDialog and StartQuestDialog do nothing; Play runs a sequence handed to it.
class DialogManager : public engine::Behaviour {
public:
    static DialogManager* Instance();

    float textAppearSpeed = 20;                  // letters a second for every window
    int dialogInd = 0;                           // the line of currentDialog on show
    std::vector<std::vector<Dialog>> dialogs;    // the sequences the game could start (none)
    std::vector<Dialog> currentDialog;           // the running sequence
    DialogController* shown = nullptr;           // the window on show, null when none
    float timeScaleBefore = 1;                   // what the talk's end gives back (a speed-up is kept)
    engine::Signal<> changed;                    // a window opened or went

    void StartDialog(int ind);
    void StartQuestDialog(int ind);
    // Runs a sequence from its first line; game time stands still while it is read, and runs
    // at the scale it had once the last line is tapped.
    void Play(std::vector<Dialog> sequence);
    DialogController* CreateDialogWindow(const Dialog& dialog);
    // The line at dialogInd, or, past the last, the end: game time runs again.
    void CreateNextDialog();
    // The window's line is read and tapped: it goes and the next one comes.
    void DialogDone(DialogController* window);
    // The talk is left (the back key): no more lines, game time runs again.
    void Skip();

    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

private:
    void CloseShown();
};
