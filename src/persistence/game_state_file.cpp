// The save file: XML in the form a serializer of public fields writes, read back tolerantly.
// Every record has one descriptor table (its members, in the order of the file, each with
// the codec of its type and its bounds; the machinery is in record_file.h); the writer, the
// reader, the report's JSON, the clean-up before a write and the range check all walk the
// same tables, so a member cannot be known to one and not the others.
#include "persistence/game_state.h"
#include "persistence/game_state_fields.h"
#include "persistence/record_file.h"

#include <cstdint>

using namespace record_file;
using namespace GameStateCheck;
using nlohmann::ordered_json;
using pugi::xml_node;

namespace record_file {

// Enemy groups of one fight, each a list of enemy codes.
Bound<std::vector<std::vector<int>>> Waves() {
    // The bounds nest, and so do the names: a code of -1 in the third group, sixth place, is
    // reported as the list's name followed by "[2][5] is -1, a count below zero".
    return List<std::vector<int>>(0, kMaxWaves, List<int>(0, kMaxWaveEnemies, Count()));
}
// Timers kept in whole seconds.
constexpr long long kMaxWholeSeconds = static_cast<long long>(kMaxSeconds);

// The warehouse has a fixed number of slots; a file with more is not one of ours.
struct WarehouseCodec : ListCodec<int> {
    // Stops an overlong list while the file is being read, before the range check sees the record.
    // A list of exactly kWarehouseSlots passes. The row's own bound repeats the limit for records
    // that did not come through this reader.
    static void Get(xml_node n, std::vector<int>& v) {
        ListCodec<int>::Get(n, v);
        if (v.size() > static_cast<size_t>(GameState::kWarehouseSlots))
            throw ReadError(Where(n) + " holds " + std::to_string(v.size()) + " items; the warehouse has " +
                            std::to_string(GameState::kWarehouseSlots) + " slots");
    }
};

// ------------------------------------------------------------------ the tables

constexpr std::array<const char*, 4> kThreatTypes = {"ATTACK", "EVENT", "QUEST", "SUDDEN"};
constexpr std::array<const char*, 4> kRewardTypes = {"EXP_REWARD", "ITEM_REWARD", "RESOURSE_REWARD", "CHEST_REWARD"};
constexpr std::array<const char*, 8> kTaskTypes = {"ATTACK_TASK", "BUILD_TASK",    "EVENT_TASK", "ITEM_TASK",
                                                   "RESOURSE_TASK", "EQUIP_TASK", "LVL_TASK",   "CLASS_TASK"};
constexpr std::array<const char*, 6> kBuildingTypes = {"HIDEOUT", "WAREHOUSE", "WORKSHOP",
                                                       "WALL",    "MINE",      "TRAINING_GROUND"};
constexpr std::array<const char*, 3> kItemTypes = {"WEAPON", "ARMOR", "TOOL"};

// The codec is chosen by the member's type, so rows for these enums need not name one. A building
// type is a plain int in the record, which is why BuildingTypeCodec has to be named in its row.
template <>
struct Codec<Threat::ThreatType> : EnumCodec<Threat::ThreatType, kThreatTypes> {};
template <>
struct Codec<Quest::RewardType> : EnumCodec<Quest::RewardType, kRewardTypes> {};
template <>
struct Codec<Quest::TaskType> : EnumCodec<Quest::TaskType, kTaskTypes> {};
template <>
struct Codec<ItemTask::ItemType> : EnumCodec<ItemTask::ItemType, kItemTypes> {};
using BuildingTypeCodec = EnumCodec<int, kBuildingTypes>;

template <>
struct Table<GameTime> {
    static constexpr const char* kItem = "GameTime";
    // The list is built on the first call and shared afterwards, so a caller may keep the
    // reference. The other tables here work the same way.
    static const std::vector<Field<GameTime>>& Fields() {
        // Through the setters, as the clock stores them: 75 seconds carry into the minute,
        // negative values stay (a countdown can run below zero).
        static const std::vector<Field<GameTime>> f = {
            P<GameTime, &GameTime::Seconds, &GameTime::SetSeconds>("Seconds"),
            P<GameTime, &GameTime::Min, &GameTime::SetMin>("Min"),
            P<GameTime, &GameTime::Hour, &GameTime::SetHour>("Hour"),
            P<GameTime, &GameTime::Day, &GameTime::SetDay>("Day"),
        };
        return f;
    }
};

template <>
struct Table<EventState> {
    static constexpr const char* kItem = "EventState";
    static const std::vector<Field<EventState>>& Fields() {
        using R = EventState;
        // This record spells its names in lower case, while Event writes Completed, Type and Time.
        // The strings are the file's names, so tidying them would break the match with existing
        // saves.
        static const std::vector<Field<R>> f = {
            F<R, &R::enemies>("enemies", Waves()), F<R, &R::time>("time", Clock()), F<R, &R::completed>("completed"),
            F<R, &R::delayed>("delayed"), F<R, &R::power>("power", Count()), F<R, &R::type>("type"),
        };
        return f;
    }
};

template <>
struct Table<ItemReward> {
    static const std::vector<Field<ItemReward>>& Fields() {
        using R = ItemReward;
        // ItemId is the property that reads and writes itemId.
        static const std::vector<Field<R>> f = {F<R, &R::itemId>("itemId", Count()), F<R, &R::type>("type"),
                                                F<R, &R::rewardString>("rewardString"), F<R, &R::itemId>("ItemId")};
        return f;
    }
};
template <>
struct Table<ResourseReward> {
    static const std::vector<Field<ResourseReward>>& Fields() {
        using R = ResourseReward;
        // An absent list passes, as does an empty one. Each entry is held to 0..Counter::kCap
        // because a reward is paid into the colony's counters.
        static const std::vector<Field<R>> f = {F<R, &R::resCounts>("resCounts", IfPresent(List<int>(0, kMaxArray, Amount()))),
                                                F<R, &R::type>("type"), F<R, &R::rewardString>("rewardString")};
        return f;
    }
};
template <>
struct Table<ExpReward> {
    static const std::vector<Field<ExpReward>>& Fields() {
        using R = ExpReward;
        static const std::vector<Field<R>> f = {F<R, &R::expCount>("expCount", Amount()), F<R, &R::type>("type"),
                                                F<R, &R::charInd>("charInd"), F<R, &R::rewardString>("rewardString")};
        return f;
    }
};
template <>
struct Table<ChestReward> {
    static const std::vector<Field<ChestReward>>& Fields() {
        using R = ChestReward;
        static const std::vector<Field<R>> f = {F<R, &R::chestInd>("chestInd"), F<R, &R::chestCount>("chestCount"),
                                                F<R, &R::type>("type"), F<R, &R::rewardString>("rewardString")};
        return f;
    }
};
template <>
struct Kinds<IReward> {
    static constexpr const char* kItem = "IReward";
    static constexpr const char* kWhat = "reward";
    static const std::vector<Kind<IReward>>& All() {
        // Entries are held as IReward, and this list is how their real class is recognised and
        // cloned. A reward class that is not listed has no kind: CopyQuest then shares it with the
        // original, or leaves it out when notes are asked for.
        static const std::vector<Kind<IReward>> k = {
            MakeKind<ItemReward, IReward>("ItemReward"),
            MakeKind<ResourseReward, IReward>("ResourseReward"),
            MakeKind<ExpReward, IReward>("ExpReward"),
            MakeKind<ChestReward, IReward>("ChestReward", false),
        };
        return k;
    }
};

// Threat members first (the base record), then the kind's own.
template <typename R>
std::vector<Field<R>> ThreatFields() {
    // The members are named through Threat but the rows are typed for R, so Attack and Event get
    // the same five rows, with the same names and bounds, from one place. A member added here
    // appears in both files' records.
    return {F<R, &Threat::stack>("stack", Waves()), F<R, &Threat::power>("power", Count()),
            F<R, &Threat::completed>("Completed"), F<R, &Threat::reward>("Reward"), F<R, &Threat::type>("Type")};
}

template <>
struct Table<Attack> {
    static constexpr const char* kItem = "Attack";
    static const std::vector<Field<Attack>>& Fields() {
        // The lambda runs once, when the static is first initialised, which lets the list be
        // extended with push_back and still end up const.
        static const std::vector<Field<Attack>> f = [] {
            auto v = ThreatFields<Attack>();
            v.push_back(F<Attack, &Attack::enemyWallLvl>("enemyWallLvl", Count()));
            v.push_back(F<Attack, &Attack::essenceCount>("essenceCount", Amount()));
            v.push_back(F<Attack, &Attack::ind>("Ind", Count()));
            return v;
        }();
        return f;
    }
};
template <>
struct Table<Event> {
    static const std::vector<Field<Event>>& Fields() {
        // Built like the Attack list: the shared Threat rows come first, then the rows that belong
        // to Event alone.
        static const std::vector<Field<Event>> f = [] {
            auto v = ThreatFields<Event>();
            v.push_back(F<Event, &Event::delayed>("delayed"));
            v.push_back(F<Event, &Event::essenceCount>("essenceCount", Amount()));
            v.push_back(F<Event, &Event::time>("Time", Clock()));
            return v;
        }();
        return f;
    }
};

template <>
struct Table<AttackTask> {
    static const std::vector<Field<AttackTask>>& Fields() {
        using R = AttackTask;
        static const std::vector<Field<R>> f = {F<R, &ITask::mandatory>("mandatory"), F<R, &R::attackInd>("attackInd", Count()),
                                                F<R, &R::type>("type"), F<R, &ITask::taskString>("taskString")};
        return f;
    }
};
template <>
struct Table<BuildTask> {
    static const std::vector<Field<BuildTask>>& Fields() {
        using R = BuildTask;
        // The range 0..5 matches the six names in kBuildingTypes. The level is held to the general
        // maximum of 10 and not to the cap of the building named, since a bound sees only its own
        // member.
        static const std::vector<Field<R>> f = {
            F<R, &ITask::mandatory>("mandatory"), F<R, &R::buildingType, BuildingTypeCodec>("buildingType", Range(0, 5)),
            F<R, &R::reqLvl>("reqLvl", Range(0, kMaxBuildingLvl)), F<R, &R::type>("type"), F<R, &ITask::taskString>("taskString")};
        return f;
    }
};
template <>
struct Table<EquipTask> {
    static const std::vector<Field<EquipTask>>& Fields() {
        using R = EquipTask;
        // Here taskString stands before type, while in AttackTask it stands after. Each table
        // follows the order of the file, so the rows should not be sorted alike.
        static const std::vector<Field<R>> f = {F<R, &ITask::mandatory>("mandatory"), F<R, &R::count>("count", Count()),
                                                F<R, &ITask::taskString>("taskString"), F<R, &R::type>("type"),
                                                F<R, &R::itemId>("ItemId")};
        return f;
    }
};
template <>
struct Table<EventTask> {
    static const std::vector<Field<EventTask>>& Fields() {
        using R = EventTask;
        // The event is a whole record of its own, handled through the Event table, so its power,
        // groups and time are bounded there.
        static const std::vector<Field<R>> f = {F<R, &ITask::mandatory>("mandatory"), F<R, &R::event>("event"),
                                                F<R, &R::type>("type"), F<R, &ITask::taskString>("taskString")};
        return f;
    }
};
template <>
struct Table<ItemTask> {
    static const std::vector<Field<ItemTask>>& Fields() {
        using R = ItemTask;
        static const std::vector<Field<R>> f = {
            F<R, &ITask::mandatory>("mandatory"),   F<R, &R::itemType>("itemType"),
            F<R, &R::count>("count", Count()),      F<R, &R::upgrade>("upgrade"),
            F<R, &R::mustBeEquipped>("mustBeEquipped"), F<R, &ITask::taskString>("taskString"),
            F<R, &R::type>("type"),                 F<R, &R::itemId>("ItemId")};
        return f;
    }
};
template <>
struct Table<ResourseTask> {
    static const std::vector<Field<ResourseTask>>& Fields() {
        using R = ResourseTask;
        // The counts only have to be zero or more, unlike those of ResourseReward, which may not
        // exceed Counter::kCap either.
        static const std::vector<Field<R>> f = {F<R, &ITask::mandatory>("mandatory"),
                                                F<R, &ITask::taskString>("taskString"),
                                                F<R, &R::resCounts>("resCounts", IfPresent(List<int>(0, kMaxArray, Count()))),
                                                F<R, &R::type>("type")};
        return f;
    }
};
template <>
struct Kinds<ITask> {
    static constexpr const char* kItem = "ITask";
    static constexpr const char* kWhat = "task";
    static const std::vector<Kind<ITask>>& All() {
        // There is no kind for LVL_TASK or CLASS_TASK, although kTaskTypes knows both names. A
        // task whose class is missing here cannot be cloned by CopyEntry, and CopyQuest leaves it
        // out with a note when notes are asked for.
        static const std::vector<Kind<ITask>> k = {
            MakeKind<AttackTask, ITask>("AttackTask"), MakeKind<BuildTask, ITask>("BuildTask"),
            MakeKind<EquipTask, ITask>("EquipTask"),   MakeKind<EventTask, ITask>("EventTask"),
            MakeKind<ItemTask, ITask>("ItemTask"),     MakeKind<ResourseTask, ITask>("ResourseTask"),
        };
        return k;
    }
};

template <>
struct Table<Quest> {
    static const std::vector<Field<Quest>>& Fields() {
        using R = Quest;
        // Tasks and TasksState are each limited to 100 entries, but no bound compares their
        // lengths. QuestCodec brings them into line when a file is read, and CopyQuest does so
        // when a quest is copied.
        static const std::vector<Field<R>> f = {
            F<R, &R::id>("Id", Count()),
            F<R, &R::isCompleted>("IsCompleted"),
            // A task or reward of a kind the file cannot hold is left out (logged); the quest stays.
            F<R, &R::rewards, SkipUnknownKindsCodec<IReward>>("Rewards", List<std::shared_ptr<IReward>>(0, kMaxQuestEntries)),
            F<R, &R::tasks, SkipUnknownKindsCodec<ITask>>("Tasks", List<std::shared_ptr<ITask>>(0, kMaxQuestEntries)),
            F<R, &R::name>("Name"),
            F<R, &R::tasksState>("TasksState", IfPresent(List<bool>(0, kMaxQuestEntries)))};
        return f;
    }
};

template <>
struct Table<SkillState> {
    static const std::vector<Field<SkillState>>& Fields() {
        using R = SkillState;
        // The bounds of charSkillsId follow its three layers: a list of characters, each either
        // absent or a list of skill numbers. An absent character passes, while a negative number
        // inside a present list does not.
        static const std::vector<Field<R>> f = {
            F<R, &R::skillLvls>("skillLvls", List<int>(0, kMaxSkills, Range(0, kMaxSkillLvl))),
            F<R, &R::charClasses>("charClasses", List<int>(0, kMaxArray, Range(0, kMaxClass))),
            F<R, &R::charSkillsId>("charSkillsId", List<std::optional<std::vector<int>>>(
                                                       0, kMaxArray, IfPresent(List<int>(0, kMaxArray, Count()))))};
        return f;
    }
};
template <>
struct Table<BoostState> {
    static constexpr const char* kItem = "BoostState";
    static const std::vector<Field<BoostState>>& Fields() {
        using R = BoostState;
        // The time may be far below zero, which means the boost is over, but NaN, infinity and
        // anything above 1e9 are refused.
        static const std::vector<Field<R>> f = {F<R, &R::boostId>("boostId", Count()),
                                                F<R, &R::time>("time", Countdown())};
        return f;
    }
};
template <>
struct Table<MarketState> {
    static const std::vector<Field<MarketState>>& Fields() {
        using R = MarketState;
        // Only itemList may be absent; the other two lists are plain vectors that can at most be
        // empty. Both timers are countdowns, so negative values pass.
        static const std::vector<Field<R>> f = {
            F<R, &R::traiderCd>("traiderCd", Countdown()),
            F<R, &R::itemList>("itemList", IfPresent(List<int>(0, kMaxArray, Count()))),
            F<R, &R::goneTime>("goneTime", Countdown()),
            F<R, &R::traderIsHere>("traderIsHere"),
            F<R, &R::itemsPriceList>("itemsPriceList", List<int>(0, kMaxArray, Count())),
            F<R, &R::hasBought>("hasBought", List<bool>(0, kMaxArray))};
        return f;
    }
};
template <>
struct Table<Statistic> {
    static const std::vector<Field<Statistic>>& Fields() {
        using R = Statistic;
        static const std::vector<Field<R>> f = {F<R, &R::gameTime>("gameTime", Count()),
                                                F<R, &R::overallTime>("overallTime", Count())};
        return f;
    }
};

// The quest is read with its flags made to fit its tasks: the flag of a task left out goes with
// it (the others keep their own), and the list is then cut or filled with false to one flag per
// task, so a quest whose lists disagree loads instead of failing on first use.
struct QuestCodec : Codec<std::shared_ptr<Quest>> {
    static void Get(xml_node n, std::shared_ptr<Quest>& v) {
        // The normal read comes first and already drops tasks of unknown kinds. The quest alone no
        // longer shows where they stood, so the XML is walked a second time below to find their
        // places.
        Codec<std::shared_ptr<Quest>>::Get(n, v);
        // A quest that is absent has no flags to fit.
        if (!v) return;
        // The reader takes the last <Tasks> of the quest; these are its entries left out.
        std::vector<size_t> leftOut;
        // Goes from the last child backwards and stops at the first element named Tasks, so the
        // positions come from the same list the reader used.
        for (xml_node c = n.last_child(); c; c = c.previous_sibling()) {
            if (c.type() != pugi::node_element || std::strcmp(c.name(), "Tasks") != 0) continue;
            if (!IsNil(c)) {
                size_t i = 0;
                ForItems(c, [&](xml_node item) {
                    if (IsUnknownKind<ITask>(item)) leftOut.push_back(i);
                    // Counts the entries left out as well, because the flags in the file are
                    // numbered by all the tasks in it.
                    ++i;
                });
            }
            break;
        }
        // An absent flag list stays absent and is not filled in.
        if (!v->tasksState) return;
        std::vector<bool>& flags = *v->tasksState;
        // Erases from the highest index down, so the lower ones stay valid. With tasks A, unknown,
        // B and flags 1, 0, 1, index 1 goes and the flags become 1, 1; merely cutting the list to
        // two would give B the flag 0.
        for (auto it = leftOut.rbegin(); it != leftOut.rend(); ++it)
            if (*it < flags.size()) flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(*it));
        // What still differs here was already uneven in the file: 2 flags for 3 tasks gain a false
        // at the end, 4 flags for 3 tasks lose the last.
        if (flags.size() != v->tasks.size()) {
            engine::Log::Error(Where(n) + " holds " + std::to_string(flags.size()) + " task flags for " +
                               std::to_string(v->tasks.size()) + " tasks; " +
                               (flags.size() < v->tasks.size() ? "the missing ones are false" : "the extra ones are left out"));
            flags.resize(v->tasks.size(), false);
        }
    }
};
template <>
struct RowCodec<&GameState::quest> {
    using type = QuestCodec;
};

// The warehouse is read with its own codec.
template <>
struct RowCodec<&GameState::warehouseInvent> {
    using type = WarehouseCodec;
};

// The rows come from the members' list (game_state_fields.h): name, codec and bounds; the
// list's links are the app's.
template <>
struct Table<GameState> {
    static const std::vector<Field<GameState>>& Fields() {
        using R = GameState;
        // Each entry of the list expands to one row, which picks up its RowCodec here. A new
        // RowCodec specialization must therefore stand above this table.
        static const std::vector<Field<R>> f = {GAME_STATE_FIELDS(RECORD_FILE_ROW)};
        return f;
    }
};

}  // namespace record_file

namespace GameStateFile {

// Turns anything thrown on the way into false plus a message. The text is assigned last, so out
// keeps its former content after a failure. CreateGameState runs Clean on its record beforehand,
// so that values the file cannot carry do not reach this point.
bool Write(const GameState& state, std::string& out, std::string& error) {
    try {
        pugi::xml_document doc;
        xml_node root = engine::XmlText::NewDocument(doc, "GameState");
        PutFields(root, state);
        out = engine::XmlText::Write(doc);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// Refuses oversized, blank, malformed and foreign documents in that order, each with its own
// message. Values are not range-checked by a call here: a caller that needs this must also use
// FirstProblem, which goes through CheckBounds.
bool Read(const std::string& text, GameState& out, std::string& error) {
    // Checked before parsing, so an oversized text costs no parse. A text of exactly kMaxFileBytes
    // is still accepted.
    if (text.size() > kMaxFileBytes) {
        error = "the save is " + std::to_string(text.size()) + " bytes, larger than any save the game writes";
        return false;
    }
    // Text made only of spaces, tabs and line ends counts as empty too.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "the save is empty";
        return false;
    }
    pugi::xml_document doc;
    if (!engine::XmlText::Parse(text, doc, error)) return false;
    xml_node root = doc.document_element();
    if (!root || std::string(root.name()) != "GameState") {
        error = std::string("the document is <") + (root ? root.name() : "") + ">, not a saved game";
        return false;
    }
    try {
        // Filled apart from out and moved over only when complete, so a throw halfway leaves the
        // caller's record untouched.
        GameState read;
        GetFields(root, read);
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

namespace {
// A polymorphic entry copied through its kind; null when it is absent or the file knows no such kind.
template <typename Base>
std::shared_ptr<Base> CopyEntry(const std::shared_ptr<Base>& v) {
    // KindOf takes a reference, so a null entry must be sorted out first.
    const Kind<Base>* k = v ? KindOf(*v) : nullptr;
    return k ? k->clone(*v) : nullptr;
}
template <typename Base>
bool Writable(const std::shared_ptr<Base>& v) {
    const Kind<Base>* k = v ? KindOf(*v) : nullptr;
    // A null entry counts as writable. CopyQuest relies on this, since it dereferences whatever is
    // rejected here to name its kind.
    return !v || (k && k->writable);
}
template <typename Base>
std::string KindNameOf(const Base& v) {
    const Kind<Base>* k = KindOf(v);
    return k ? k->name : "unknown";
}
}  // namespace

// Works in two ways. Without leftOut every entry is kept, and one of unknown kind is shared with
// the source. With leftOut, entries the save cannot hold are dropped and a note for each is
// appended to the list, which is not cleared first.
std::shared_ptr<Quest> CopyQuest(const Quest& quest, std::vector<std::string>* leftOut) {
    // Copies the plain members, but the entries are pointers still shared with the source. Both
    // lists are therefore emptied and refilled with clones.
    auto copy = std::make_shared<Quest>(quest);
    copy->rewards.clear();
    copy->tasks.clear();
    // Grows in step with the copied tasks, so a flag stays with its task when an earlier one is
    // dropped.
    std::vector<bool> flags;
    for (size_t i = 0; i < quest.rewards.size(); ++i) {
        const auto& r = quest.rewards[i];
        if (leftOut && !Writable(r)) {
            leftOut->push_back("quest.Rewards[" + std::to_string(i) + "] is a reward of the kind " + KindNameOf(*r) +
                               ", which the save cannot hold; left out of it");
            continue;
        }
        // CopyEntry would return null for an unknown kind and lose the reward, so the original
        // pointer is kept instead.
        copy->rewards.push_back(r && !KindOf(*r) ? r : CopyEntry(r));
    }
    for (size_t i = 0; i < quest.tasks.size(); ++i) {
        const auto& t = quest.tasks[i];
        // A task with no flag of its own, because the list is absent or too short, counts as
        // false.
        bool flag = quest.tasksState && i < quest.tasksState->size() && (*quest.tasksState)[i];
        if (leftOut && !Writable(t)) {
            leftOut->push_back("quest.Tasks[" + std::to_string(i) + "] is a task of the kind " + KindNameOf(*t) +
                               ", which the save cannot hold; left out of it");
            continue;
        }
        std::shared_ptr<ITask> task = t && !KindOf(*t) ? t : CopyEntry(t);
        // The event a task waits for is the task's own, with its reward.
        if (auto* et = dynamic_cast<EventTask*>(task.get()); et && et->event && task != t) {
            // Only a cloned task gets this far; replacing the event of a shared one would change
            // the source quest.
            et->event = std::make_shared<Event>(*et->event);
            // A reward of unknown kind stays shared, as in the main list.
            if (et->event->reward && KindOf(*et->event->reward)) et->event->reward = CopyEntry(et->event->reward);
        }
        copy->tasks.push_back(std::move(task));
        flags.push_back(flag);
    }
    // An absent list stays absent; otherwise it now has exactly one flag per copied task, even if
    // the source lists differed in length.
    if (copy->tasksState) copy->tasksState = std::move(flags);
    return copy;
}

ordered_json ToJson(const GameState& state) { return JsonFields(state); }

// Changes the record in place and returns the notes on what was replaced, which CreateGameState
// logs.
std::vector<std::string> Clean(GameState& state) {
    Notes notes;
    CleanFields(state, "GameState", notes);
    return notes;
}

// Throws OutOfBounds at the first bad value, which FirstProblem turns into its text. The empty
// path keeps a prefix off the names, so a message starts with the member itself, such as
// "buildsLevels[2]".
void CheckBounds(const GameState& state) { CheckFields(state, ""); }

std::vector<std::string> MemberNames() {
    std::vector<std::string> names;
    // Taken from the same table the reader and writer use, so the names come in file order and
    // follow any change to the members' list.
    for (const auto& f : Table<GameState>::Fields()) names.push_back(f.name);
    return names;
}

}  // namespace GameStateFile
