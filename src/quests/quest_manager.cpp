/*
 * Keeps one active quest, sets a flag for each task the colony has met and, on the hand-in, pays
 * the rewards and moves to the next quest. Progress is found by testing the open tasks again when
 * the colony model, the warehouse or a character's kit tells of a change, not by counting events.
 * A new quest passes from StartQuest, which may wait for the texts, to BuildQuest, which checks it
 * at once. startWaiting_ and checking_ hold CheckTasks back while a quest is on its way or a check
 * is already running.
 */
#include "quests/quest_manager.h"

#include <algorithm>

#include "core/colony_startup.h"
#include "core/colony_threats.h"
#include "core/practice_logic.h"
#include "economy/buildings_manager.h"
#include "items/character_inventory.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "quests/reward.h"
#include "quests/task.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

QuestManager* QuestManager::Instance() { return engine::Instance<QuestManager>(); }

namespace {

constexpr int kSuddenAttackQuest = 2;  // the quest whose start opens the threat buttons
constexpr int kSuddenAttackPower = 8;
constexpr int kSuddenAttackSeconds = 5;
// Real seconds between two looks at whether the texts are ready.
constexpr double kTextsWait = 1.5;
constexpr double kFirstQuestDoneDelay = 1.0;
// The practice steps the first quest's progress asks for.
constexpr int kPracticeCraftTool = 3;
constexpr int kPracticeEquipTool = 6;

// Quests count from 0 and their text keys from 1: Key(2, "Name") is "q3Name".
std::string Key(int ind, const std::string& part) { return "q" + std::to_string(ind + 1) + part; }

// Puts the count on counter 0 and zero on the others. The result has kCounters entries, so a
// reward built from it has zero in its last entry, the one ResourseReward pays as coins.
std::vector<int> Simple(int count) {
    std::vector<int> counts(ColonyModel::kCounters, 0);
    counts[0] = count;
    return counts;
}

// The text names the plain count, so Exp(1, 100) reads "100 " and the text of "q2_reward". The
// payment itself may be higher, since ExpReward adds the experience boost.
std::shared_ptr<IReward> Exp(int ind, int count) {
    return std::make_shared<ExpReward>(count, std::to_string(count) + " " + Loc(Key(ind, "_reward")));
}

using Item = ItemTask::ItemType;

// An index outside the chain, negative ones included, gives the placeholder: no tasks, no rewards,
// and tasksState left absent until CheckTasks fills it in.
std::shared_ptr<Quest> MakeQuest(int ind) {
    if (ind < 0 || ind >= QuestManager::kChainLength)
        return std::make_shared<Quest>(QuestManager::kPlaceholderId, Loc("qNA"));
    auto q = std::make_shared<Quest>(ind, Loc(Key(ind, "Name")));
    // The tasks' text keys count from 1 as well: text(2) of quest 0 is "q1t2".
    auto text = [ind](int t) { return Loc(Key(ind, "t" + std::to_string(t))); };
    auto& tasks = q->tasks;
    auto& rewards = q->rewards;
    switch (ind) {
        case 0:
            // The order of these three matters: Guide reads the first quest's flags by position,
            // the resource task at 0, the tool task at 1 and the equip task at 2.
            tasks.push_back(std::make_shared<ResourseTask>(Simple(10), text(1)));
            tasks.push_back(std::make_shared<ItemTask>(Item::TOOL, text(2), 1, true));
            tasks.push_back(std::make_shared<ItemTask>(Item::TOOL, true, text(3), true, 1));
            rewards.push_back(std::make_shared<ResourseReward>(Simple(20), Loc("q1_reward")));
            break;
        case 1:
            tasks.push_back(std::make_shared<ItemTask>(Item::WEAPON, text(1), 2, true));
            tasks.push_back(std::make_shared<ItemTask>(Item::WEAPON, true, text(2), true, 2));
            rewards.push_back(Exp(ind, 100));
            break;
        case 2:
            tasks.push_back(std::make_shared<AttackTask>(0, text(1)));
            rewards.push_back(Exp(ind, 100));
            break;
        case 3:
            tasks.push_back(std::make_shared<BuildTask>(BuildingsManager::WORKSHOP, 1, text(1)));
            tasks.push_back(std::make_shared<BuildTask>(BuildingsManager::MINE, 1, text(2)));
            rewards.push_back(Exp(ind, 150));
            break;
        case 4:
            tasks.push_back(std::make_shared<ItemTask>(Item::WEAPON, text(1), 1, true, true));
            tasks.push_back(std::make_shared<ItemTask>(Item::TOOL, text(2), 1, true, true));
            rewards.push_back(Exp(ind, 150));
            break;
        case 5:
            tasks.push_back(std::make_shared<BuildTask>(BuildingsManager::HIDEOUT, 1, text(1)));
            tasks.push_back(std::make_shared<BuildTask>(BuildingsManager::WALL, 1, text(2)));
            rewards.push_back(Exp(ind, 150));
            break;
        case 6:
            tasks.push_back(std::make_shared<BuildTask>(BuildingsManager::WORKSHOP, 2, text(1)));
            tasks.push_back(std::make_shared<BuildTask>(BuildingsManager::MINE, 2, text(2)));
            rewards.push_back(Exp(ind, 150));
            break;
    }
    q->tasksState = std::vector<bool>(q->tasks.size(), false);
    return q;
}

bool TextsReady() {
    // A screen without the texts builds with what Loc gives: waiting would never end.
    auto* loc = LocalizationManager::instance;
    return !loc || loc->GetIsReady();
}

}  // namespace

void QuestManager::Awake() {}

void QuestManager::Start() {
    // The work waits for the Quests step of the start-up, because whether to begin the chain
    // depends on whether a save has brought a quest.
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Quests, [this] { StartSteps(); });
}

void QuestManager::StartSteps() {
    Listen();
    // A colony saved before it had quests begins the chain too, keeping the threat buttons it
    // has always had. A new game's first quest is already on its way from the game manager.
    if (!quest && !startWaiting_) {
        // Set before StartQuest, whose first quest would otherwise leave both buttons closed:
        // ButtonEnabled goes by these flags during quests 0 and 1.
        evAtBtEnable.assign(2, true);
        StartQuest(0);
    }
    // A quest that came with a save has not been through BuildQuest, and checks made during the
    // delivery returned early, so this is where its tasks are first tested against the whole
    // colony.
    CheckTasks();
    changed.Emit();
}

void QuestManager::Listen() {
    // Emptied first, so that a repeated call starts from an empty list of connections.
    sources_.clear();
    auto check = [this] { CheckTasks(); };
    sources_.push_back(ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
        if (c == ColonyModel::Change::Resourses || c == ColonyModel::Change::BuildingLevels) CheckTasks();
    }));
    if (auto* wh = MainInventoryManager::Instance()) {
        sources_.push_back(wh->listChanged.Connect(check));
        for (CharacterInventory* inv : wh->charInventories)
            if (inv) sources_.push_back(inv->kitChanged.Connect(check));
    }
    // A step asked for while the practice was elsewhere (a panel on show, or the first steps not
    // yet gone through) is asked for again once the practice moves.
    if (auto* practice = PracticeLogic::Instance())
        sources_.push_back(practice->changed.Connect([this] {
            // Forgetting the last step lets Guide ask for it again. Without this it would see the
            // same step as before and return.
            guidedStep_ = -1;
            Guide();
        }));
}

// The latest call wins: a start still waiting for its texts is stopped and replaced. When the
// texts are ready the new quest is active on return; otherwise the old one stays in place
// meanwhile.
void QuestManager::StartQuest(int ind) {
    if (startWaiting_) StopRoutine(startWait_);
    startWaiting_ = false;
    // The texts are copied into the quest and its tasks when they are built, so a quest built too
    // early would keep whatever Loc gave at that moment.
    if (TextsReady()) {
        BuildQuest(ind);
        return;
    }
    // Set before the routine starts, since the routine itself clears it. Until then StartSteps
    // does not begin the chain a second time and CheckTasks leaves the old quest alone.
    startWaiting_ = true;
    startWait_ = StartRoutine(StartWhenTextsReady(ind));
}

engine::Routine QuestManager::StartWhenTextsReady(int ind) {
    while (!TextsReady()) co_await engine::WaitForSecondsRealtime(kTextsWait);
    // Cleared before BuildQuest, whose call to CheckTasks would return at once while the flag is
    // set.
    startWaiting_ = false;
    BuildQuest(ind);
}

// Replaces the active quest and clears what belonged to the old one: its completion and the last
// guidance step. The check at the end flags the tasks the colony already meets, so a quest can be
// complete as soon as it starts.
void QuestManager::BuildQuest(int ind) {
    quest = MakeQuest(ind);
    questCompleted = false;
    guidedStep_ = -1;
    if (ind == kSuddenAttackQuest) {
        // The threat buttons open for good with the first attack.
        evAtBtEnable.assign(2, true);
        eventAlertShown = true;
        if (auto* attacks = engine::Instance<ISuddenAttack>()) attacks->SetSuddenAttack(kSuddenAttackPower, kSuddenAttackSeconds);
    }
    engine::Log::Info("Quests: quest " + std::to_string(quest->id) + " started");
    CheckTasks();
    changed.Emit();
}

void QuestManager::CheckTasks() {
    // A save's delivery brings the colony and the quest apart: the start-up checks them whole.
    if (!quest || checking_ || ColonyModel::Instance().Delivering()) return;
    // The quest handed in stays until the next one has its texts: it is not found complete again.
    if (startWaiting_) return;
    // Testing the tasks, playing the sound and guiding may tell of changes that lead back here;
    // such nested calls return at the guard above.
    checking_ = true;
    auto& flags = quest->tasksState;
    if (!flags) flags.emplace();
    bool moved = false;
    if (flags->size() != quest->tasks.size()) {
        // Flags already set are kept and the added ones start unset: one set flag for three tasks
        // becomes set, unset, unset.
        flags->resize(quest->tasks.size(), false);
        moved = true;
    }
    // A task with its flag set is not tested again, so spending the resources afterwards does not
    // undo it. An empty task entry gets no flag here, and an unset flag keeps the quest open.
    for (size_t i = 0; i < quest->tasks.size(); ++i) {
        const auto& task = quest->tasks[i];
        if ((*flags)[i] || !task || !task->CheckComlete()) continue;
        (*flags)[i] = true;  // a flag once set stays set
        moved = true;
    }
    // The placeholder is excluded by its id because all_of is true for an empty list: with no
    // tasks it would be complete at once. The test of questCompleted lets the sound and the first
    // quest's screen come once for a completion.
    if (quest->id != kPlaceholderId && !questCompleted &&
        std::all_of(flags->begin(), flags->end(), [](bool f) { return f; })) {
        questCompleted = true;
        moved = true;
        if (quest->id == 0) StartRoutine(ShowFirstQuestDone());
        if (auto* sounds = SoundFactory::Instance()) sounds->InvokeQuestCompleteSound();
    }
    Guide();
    // Released before the signal, so that a listener may call CheckTasks again.
    checking_ = false;
    if (moved) changed.Emit();
}

engine::Routine QuestManager::ShowFirstQuestDone() {
    co_await engine::WaitForSecondsRealtime(kFirstQuestDoneDelay);
    // The quest may have been handed in during the delay; its screen must not open over the next
    // quest.
    if (!quest || quest->id != 0) co_return;
    firstQuestDoneShown = true;
    changed.Emit();
}

void QuestManager::Guide() {
    if (!quest || quest->id != 0 || quest->tasks.size() < 3 || !quest->tasksState) return;
    // Not over a panel of the practice: its closing asks again.
    if (auto* practice = PracticeLogic::Instance(); practice && practice->Busy()) return;
    const auto& f = *quest->tasksState;
    // Flags set, unset, unset ask for step 3, and set, set, unset for step 6. While the first task
    // is open, or once the three are done, the step stays -1 and nothing is asked.
    int step = -1;
    if (f[0] && !f[1]) step = kPracticeCraftTool;
    if (f[0] && f[1] && !f[2]) step = kPracticeEquipTool;
    if (step < 0 || step == guidedStep_) return;
    // Remembered because CheckTasks comes here after each check, and the same step would otherwise
    // be started again on every change.
    guidedStep_ = step;
    if (auto* practice = engine::Instance<IPracticeSteps>()) practice->StartPractice(step);
}

ColonyResult QuestManager::OnGetRewardBtClick() {
    if (!quest) return ColonyResult::No(Loc("q_none"));
    if (!questCompleted) return ColonyResult::No(Loc("q_not_done"));
    // Holds the finished quest through the payment and the change of quest: StartQuest may replace
    // the member before returning.
    auto done = quest;
    const std::string& title = Loc("q_completed");
    for (const auto& reward : done->rewards)
        if (reward) reward->GetReward(title);
    // Cleared after the payment. A reward changes the colony and can bring CheckTasks back, which
    // would find the fully flagged quest complete again if this were already false.
    questCompleted = false;
    firstQuestDoneShown = false;
    // After quest 6 this asks for index 7, which is past the chain and gives the placeholder.
    StartQuest(done->id + 1);
    // BuildQuest tells of its own change, but if the next quest still waits for its texts this
    // signal is what reports the hand-in.
    changed.Emit();
    return ColonyResult::Done();
}

void QuestManager::OnEventAlertBtClick() {
    if (!eventAlertShown) return;
    eventAlertShown = false;
    changed.Emit();
}

void QuestManager::CloseFirstQuestDone() {
    if (!firstQuestDoneShown) return;
    firstQuestDoneShown = false;
    changed.Emit();
}

std::vector<QuestManager::TaskLine> QuestManager::TaskLines() const {
    std::vector<TaskLine> lines;
    if (!quest) return lines;
    for (size_t i = 0; i < quest->tasks.size(); ++i) {
        const auto& task = quest->tasks[i];
        if (!task) continue;
        // Flags can be absent or fewer than the tasks until CheckTasks has sized them; such a task
        // reads as not done.
        bool done = quest->tasksState && i < quest->tasksState->size() && (*quest->tasksState)[i];
        lines.push_back({task->GetTaskString(), task->mandatory, done});
    }
    return lines;
}

std::string QuestManager::QuestName() const { return quest ? quest->name.value_or("") : std::string(); }

std::string QuestManager::RewardLine() const {
    if (!quest || quest->rewards.empty() || !quest->rewards.front()) return {};
    return Loc("reward") + ":\n" + quest->rewards.front()->GetRewardString();
}

// The saved flags decide during quests 0 and 1 alone. From quest 2 on, the placeholder's 999
// included, both buttons are open whatever the flags say, and a flag absent from the list counts
// as closed.
bool QuestManager::ButtonEnabled(EvAtBt bt) const {
    // A colony from before the quests, or past the first attack, keeps its buttons.
    if (!quest || quest->id >= kSuddenAttackQuest) return true;
    size_t i = static_cast<size_t>(bt);
    return i < evAtBtEnable.size() && evAtBtEnable[i];
}

std::string QuestManager::ButtonRequirement(EvAtBt bt) const {
    if (ButtonEnabled(bt)) return {};
    std::string text = Loc("q_bt_locked");
    const std::string mark = "{quest}";
    // The marker gives way to the name of the quest that opens the buttons, from key "q3Name". A
    // text without the marker is returned as it stands.
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), Loc(Key(kSuddenAttackQuest, "Name")));
    return text;
}

nlohmann::ordered_json QuestManager::Dump() const {
    nlohmann::ordered_json j;
    j["questId"] = quest ? quest->id : -1;
    j["questName"] = QuestName();
    auto flags = nlohmann::ordered_json::array();
    if (quest && quest->tasksState)
        for (bool f : *quest->tasksState) flags.push_back(f);
    j["tasksState"] = flags;
    auto lines = nlohmann::ordered_json::array();
    for (const TaskLine& l : TaskLines()) lines.push_back({{"text", l.text}, {"mandatory", l.mandatory}, {"done", l.done}});
    j["tasks"] = lines;
    j["rewardLine"] = RewardLine();
    j["questCompleted"] = questCompleted;
    // Written as two values even when the saved list is shorter; an absent one reads as false.
    j["evAtBtEnable"] = {evAtBtEnable.size() > 0 && evAtBtEnable[0], evAtBtEnable.size() > 1 && evAtBtEnable[1]};
    j["firstQuestDoneShown"] = firstQuestDoneShown;
    j["eventAlertShown"] = eventAlertShown;
    return j;
}
