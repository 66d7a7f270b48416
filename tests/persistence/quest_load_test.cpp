// A saved quest whose lists disagree, or that names a task or reward kind the game does not
// know (a newer game's, a hand-edited file), loads: the flags fit the tasks, the unknown entries
// are left out with a line in the log, and the rest of the file is read.
#include <gtest/gtest.h>

#include "persistence/game_state.h"
#include "platform/log.h"
#include "state_fixture.h"

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The full record with its quest's flags replaced.
std::string WithFlags(std::optional<std::vector<bool>> flags) {
    GameState s = FullState();
    s.quest->tasksState = std::move(flags);
    return ToXml(s);
}

struct Case {
    const char* name;
    std::string xml;
    std::vector<std::string> tasks;  // the kinds read, in order
    std::optional<std::vector<bool>> flags;
    std::vector<std::string> rewards;  // "" for an absent one
    std::vector<std::string> logged;   // a piece of each logged line, in order
};

std::string TaskKind(const ITask* t) {
    if (dynamic_cast<const AttackTask*>(t)) return "Attack";
    if (dynamic_cast<const BuildTask*>(t)) return "Build";
    if (dynamic_cast<const EquipTask*>(t)) return "Equip";
    if (dynamic_cast<const EventTask*>(t)) return "Event";
    if (dynamic_cast<const ItemTask*>(t)) return "Item";
    if (dynamic_cast<const ResourseTask*>(t)) return "Resourse";
    return t ? "?" : "";
}
std::string RewardKind(const IReward* r) {
    if (dynamic_cast<const ItemReward*>(r)) return "Item";
    if (dynamic_cast<const ResourseReward*>(r)) return "Resourse";
    if (dynamic_cast<const ExpReward*>(r)) return "Exp";
    return r ? "?" : "";
}

const std::vector<std::string> kAllTasks = {"Attack", "Build", "Equip", "Event", "Item", "Resourse"};
const std::vector<std::string> kAllRewards = {"Item", "Resourse", "Exp", ""};

TEST(QuestLoad, MismatchedAndUnknownEntriesLoadWithALoggedLine) {
    const std::string full = ToXml(FullState());  // flags t f t f t f
    const Case cases[] = {
        {"lists agree", full, kAllTasks, std::vector<bool>{true, false, true, false, true, false}, kAllRewards, {}},
        {"short flag list", WithFlags(std::vector<bool>{true, true}), kAllTasks,
         std::vector<bool>{true, true, false, false, false, false}, kAllRewards, {"2 task flags for 6 tasks"}},
        {"no flag at all", WithFlags(std::vector<bool>{}), kAllTasks, std::vector<bool>(6, false), kAllRewards,
         {"0 task flags for 6 tasks"}},
        {"long flag list", WithFlags(std::vector<bool>{false, true, false, true, false, true, true, true}), kAllTasks,
         std::vector<bool>{false, true, false, true, false, true}, kAllRewards, {"8 task flags for 6 tasks"}},
        // Flags not yet made stay so: the quest makes one per task on first use.
        {"flags absent", WithFlags(std::nullopt), kAllTasks, std::nullopt, kAllRewards, {}},
        // The flag of the task left out goes with it: the others keep their own.
        {"unknown task kind", Replace(full, "xsi:type=\"EquipTask\"", "xsi:type=\"LvlTask\""),
         {"Attack", "Build", "Event", "Item", "Resourse"}, std::vector<bool>{true, false, false, true, false}, kAllRewards,
         {"Tasks>[2] is a task of the unknown kind \"LvlTask\""}},
        {"task with no kind", Replace(full, " xsi:type=\"AttackTask\"", ""), {"Build", "Equip", "Event", "Item", "Resourse"},
         std::vector<bool>{false, true, false, true, false}, kAllRewards, {"[0] is a task of the unknown kind \"\""}},
        {"unknown task and short flags",
         Replace(WithFlags(std::vector<bool>{true, true, true}), "xsi:type=\"ResourseTask\"", "xsi:type=\"ClassTask\""),
         {"Attack", "Build", "Equip", "Event", "Item"}, std::vector<bool>{true, true, true, false, false}, kAllRewards,
         {"unknown kind \"ClassTask\"", "3 task flags for 5 tasks"}},
        {"unknown reward kind", Replace(full, "xsi:type=\"ResourseReward\"", "xsi:type=\"GoldReward\""), kAllTasks,
         std::vector<bool>{true, false, true, false, true, false}, {"Item", "Exp", ""},
         {"Rewards>[1] is a reward of the unknown kind \"GoldReward\""}},
        // The file form has no chest reward: one named in a file is a kind it cannot hold.
        {"chest reward named in the file", Replace(full, "xsi:type=\"ItemReward\"", "xsi:type=\"ChestReward\""), kAllTasks,
         std::vector<bool>{true, false, true, false, true, false}, {"Resourse", "Exp", ""}, {"\"ChestReward\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        engine::Log::Sink old = engine::Log::SetSink([&](bool isError, const std::string& line) {
            if (isError) lines.push_back(line);
        });
        GameState s;
        std::string error;
        bool read = GameStateFile::Read(c.xml, s, error);
        engine::Log::SetSink(old);
        ASSERT_TRUE(read) << error;
        ASSERT_TRUE(s.quest);
        std::vector<std::string> tasks, rewards;
        for (const auto& t : s.quest->tasks) tasks.push_back(TaskKind(t.get()));
        for (const auto& r : s.quest->rewards) rewards.push_back(RewardKind(r.get()));
        EXPECT_EQ(tasks, c.tasks);
        EXPECT_EQ(s.quest->tasksState, c.flags);
        EXPECT_EQ(rewards, c.rewards);
        ASSERT_EQ(lines.size(), c.logged.size()) << (lines.empty() ? "" : lines[0]);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.logged[i]), std::string::npos) << lines[i];
        // The rest of the file is read, and what was read writes and reads back the same.
        EXPECT_EQ(s.quest->name, "Первые шаги & <gear>");
        EXPECT_EQ(s.levels->size(), 3u);
        EXPECT_EQ(s.coinCount, 99);
        std::string again = ToXml(s);
        GameState back;
        ASSERT_TRUE(GameStateFile::Read(again, back, error)) << error;
        EXPECT_EQ(ToXml(back), again);
        EXPECT_EQ(back.quest->tasksState, c.flags);
    }
}

// A copy of a quest shares nothing with it; a copy for the save leaves out what the file cannot
// hold (with its flag) and names it.
TEST(QuestLoad, CopiesShareNothingAndLeaveOutWhatTheFileCannotHold) {
    GameState s = FullState();
    auto copy = GameStateFile::CopyQuest(*s.quest);
    ASSERT_EQ(copy->tasks.size(), s.quest->tasks.size());
    for (size_t i = 0; i < copy->tasks.size(); ++i) EXPECT_NE(copy->tasks[i], s.quest->tasks[i]);
    for (size_t i = 0; i + 1 < copy->rewards.size(); ++i) EXPECT_NE(copy->rewards[i], s.quest->rewards[i]);
    EXPECT_EQ(copy->rewards.back(), nullptr);
    auto* event = dynamic_cast<EventTask*>(copy->tasks[3].get());
    ASSERT_TRUE(event && event->event);
    EXPECT_NE(event->event, dynamic_cast<EventTask*>(s.quest->tasks[3].get())->event);
    EXPECT_NE(event->event->reward, dynamic_cast<EventTask*>(s.quest->tasks[3].get())->event->reward);
    GameState fromCopy = s;
    fromCopy.quest = copy;
    EXPECT_EQ(ToXml(fromCopy), ToXml(s));

    s.quest->rewards.insert(s.quest->rewards.begin() + 1, std::make_shared<ChestReward>(0, 2, "chests"));
    s.quest->tasksState->resize(2);  // a short list in memory: the copy has one flag per task
    std::vector<std::string> leftOut;
    auto saved = GameStateFile::CopyQuest(*s.quest, &leftOut);
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_NE(leftOut[0].find("Rewards[1] is a reward of the kind ChestReward"), std::string::npos) << leftOut[0];
    EXPECT_EQ(saved->rewards.size(), 4u);
    EXPECT_EQ(saved->tasksState, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(GameStateFile::CopyQuest(*s.quest)->rewards.size(), 5u) << "the manager's copy keeps it";
}

}  // namespace
