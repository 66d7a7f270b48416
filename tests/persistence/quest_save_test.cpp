// The active quest and the threat buttons through the colony screen: saved, the game restarted,
// and loaded again, as a player's colony is.
#include "pipeline_fixture.h"
#include "quests/quest_manager.h"

namespace {

class QuestSaveTest : public PipelineTest {
protected:
    QuestManager* Quests() { return QuestManager::Instance(); }
    static std::string QuestXml(const std::shared_ptr<Quest>& q) {
        GameState s;
        s.quest = q;
        return ToXml(s);
    }
};

// Every task kind, every reward kind the file holds (and an absent one), the texts and the
// flags come back as they were saved; a chest reward, which the file cannot hold, is left out
// of the save with a log line, and the colony keeps saving.
TEST_F(QuestSaveTest, AQuestKeepsItsTasksTextsFlagsAndRewardsAcrossARestart) {
    StartAndTap();
    ASSERT_TRUE(Logic() && Logic()->hasLoaded && Quests());
    auto quest = FullState().quest;  // tasks Attack, Build, Equip, Event, Item, Resourse; rewards Item, Resourse, Exp, none
    // Set flags stay set; the one left unset is a task a new colony cannot meet (battle level 4).
    quest->tasksState = std::vector<bool>{false, true, true, true, true, true};
    const std::string expected = QuestXml(quest);
    quest->rewards.push_back(std::make_shared<ChestReward>(1, 2, "сундуки"));
    Quests()->quest = quest;
    Quests()->evAtBtEnable = {true, false};

    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    ASSERT_TRUE(SaveNow()) << Logic()->lastSaveMessage;
    engine::Log::SetSink(old);
    size_t leftOut = 0;
    for (const std::string& e : errors) leftOut += e.find("Rewards[4] is a reward of the kind ChestReward") != std::string::npos;
    EXPECT_EQ(leftOut, 1u);
    EXPECT_EQ(Quests()->quest->rewards.size(), 5u) << "the manager keeps what the save cannot hold";
    // The record is a copy: what the manager changes after the save is not in it.
    GameState saved = ReadSave("save.txt");
    quest->tasks[0]->taskString = "changed after the save";
    EXPECT_EQ(QuestXml(saved.quest), expected);

    TearDownKeepingData();
    StartAndTap();
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    ASSERT_TRUE(Quests() && Quests()->quest);
    EXPECT_NE(Quests()->quest, quest);
    EXPECT_EQ(QuestXml(Quests()->quest), expected);
    EXPECT_EQ(Quests()->evAtBtEnable, (std::vector<bool>{true, false}));
    EXPECT_EQ(Quests()->QuestName(), "Первые шаги & <gear>");
    auto lines = Quests()->TaskLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5].text, "gather");
    EXPECT_FALSE(lines[0].done);
    EXPECT_TRUE(lines[5].done);

    // And saved again from what was loaded, the same.
    ASSERT_TRUE(SaveNow());
    EXPECT_EQ(QuestXml(ReadSave("save.txt").quest), expected);
}

// The buttons' flags go both ways as they are, whichever they are.
TEST_F(QuestSaveTest, TheThreatButtonsFlagsRoundTrip) {
    const std::vector<bool> cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& flags : cases) {
        SCOPED_TRACE(testing::PrintToString(flags));
        StartAndTap();
        ASSERT_TRUE(Quests());
        Quests()->evAtBtEnable = flags;
        ASSERT_TRUE(SaveNow());
        EXPECT_EQ(ReadSave("save.txt").evAtBtEnable, flags);
        TearDownKeepingData();
        StartAndTap();
        ASSERT_TRUE(Quests());
        EXPECT_EQ(Quests()->evAtBtEnable, flags);
        TearDownKeepingData();
    }
}

// A colony saved before it had quests begins the chain at its first quest on its next start,
// and its threat buttons stay open (it has always had them); the quest is saved from then on.
TEST_F(QuestSaveTest, AColonySavedWithoutQuestsBeginsTheChainWithItsButtonsOpen) {
    GameState s = WithCoins(5);
    s.timeOfSave = engine->Clock().Now().ToGeneralText();
    ASSERT_EQ(s.quest, nullptr);
    WriteLog({"save.txt"});
    WriteSave("save.txt", s);
    StartAndTap();
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    ASSERT_TRUE(Quests() && Quests()->quest);
    EXPECT_EQ(Quests()->quest->id, 0);
    EXPECT_EQ(Quests()->evAtBtEnable, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Quests()->ButtonEnabled(QuestManager::ATTACK_BT));
    ASSERT_TRUE(SaveNow());
    GameState saved = ReadSave("save.txt");
    ASSERT_TRUE(saved.quest);
    EXPECT_EQ(saved.quest->id, 0);
}

// A colony opened straight on its screen reads the save before the texts have come: the quest
// shows the texts it was saved with (already in the player's language), before and after the
// texts arrive, and no quest of the chain is built over it.
TEST_F(QuestSaveTest, AQuestLoadedBeforeTheTextsKeepsItsSavedTexts) {
    GameState s = WithCoins(5);
    s.timeOfSave = engine->Clock().Now().ToGeneralText();
    auto q = std::make_shared<Quest>(0, "Сохранённое имя");
    auto task = std::make_shared<ResourseTask>(std::vector<int>{1000}, "сохранённая задача");
    q->tasks.push_back(task);
    q->tasksState = std::vector<bool>{false};
    q->rewards.push_back(std::make_shared<ResourseReward>(std::vector<int>{20, 0}, "сохранённая награда"));
    s.quest = q;
    WriteLog({"save.txt"});
    WriteSave("save.txt", s);

    engine->LoadScene("MainScene");
    // The save is read in the screen's first frames; the texts are held back from the start.
    LocalizationManager* loc = nullptr;
    std::map<std::string, std::string> texts;
    for (int i = 0; i < 10 && !(Logic() && Logic()->hasLoaded); ++i) {
        Frame();
        if (!loc && (loc = LocalizationManager::instance)) EXPECT_FALSE(loc->GetIsReady()) << "frame " << i;
        if (loc && loc->GetIsReady()) {
            texts = loc->localizedText;
            loc->localizedText.clear();
            loc->isReady = false;
        }
    }
    ASSERT_NE(loc, nullptr);
    ASSERT_TRUE(Logic() && Logic()->hasLoaded);
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    // Held back a while longer, as on a slow device.
    for (int i = 0; i < 3; ++i) {
        Frame();
        if (loc->GetIsReady()) {
            texts = loc->localizedText;
            loc->localizedText.clear();
            loc->isReady = false;
        }
    }
    ASSERT_FALSE(texts.empty());
    Advance(4);
    ASSERT_TRUE(Quests() && Quests()->quest);
    EXPECT_EQ(Quests()->QuestName(), "Сохранённое имя");
    ASSERT_EQ(Quests()->TaskLines().size(), 1u);
    EXPECT_EQ(Quests()->TaskLines()[0].text, "сохранённая задача");

    loc->localizedText = texts;
    loc->isReady = true;
    Advance(4);
    EXPECT_EQ(Quests()->quest->id, 0);
    EXPECT_EQ(Quests()->QuestName(), "Сохранённое имя");
    ASSERT_EQ(Quests()->TaskLines().size(), 1u);
    EXPECT_EQ(Quests()->TaskLines()[0].text, "сохранённая задача");
    EXPECT_NE(Quests()->RewardLine().find("сохранённая награда"), std::string::npos) << Quests()->RewardLine();
    ASSERT_TRUE(SaveNow());
    EXPECT_EQ(QuestXml(ReadSave("save.txt").quest), QuestXml(q));
}

}  // namespace
