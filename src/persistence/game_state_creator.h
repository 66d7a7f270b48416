#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/game_state.h"
#include "platform/widgets.h"

// One manager's share of the state: how it is captured into the record and delivered
// back. A row throws std::runtime_error when its manager is missing or a list is short.
struct StateRow {
    std::string manager;
    std::function<void(GameState&)> run;
};
// The rows of the managers the colony screen has, in the order of the capture and of the delivery.
const std::vector<StateRow>& CaptureRows();
const std::vector<StateRow>& DeliveryRows();
// Rows added while the game runs, after the fixed ones (tests put failing managers here).
inline std::vector<StateRow> extraCaptureRows;
inline std::vector<StateRow> extraDeliveryRows;
// No state to deliver: the managers that need to know begin a new colony.
void BeginNewGame();

// Captures every manager of the colony screen into a new record.
class GameStateCreator {
public:
    // Raises OnCreationComplete with the record, or OnCreationError with a message.
    void CreateGameState();
    static std::shared_ptr<SkillState> CreateSkillState(const std::vector<int>& classTypes,
                                                        const std::vector<std::optional<std::vector<int>>>& skillInds,
                                                        const std::vector<int>& skillLvls);

    engine::Listeners<GameStateCreator*, std::shared_ptr<GameState>> OnCreationComplete;
    engine::Listeners<GameStateCreator*, const std::string&> OnCreationError;
    // The failure's text of the last capture (empty after a success).
    std::string failure;
};

// Hands a loaded record back to the managers.
class LoadDataDeliver {
public:
    void DeliveLoadedData(std::shared_ptr<GameState> state);
    engine::Listeners<LoadDataDeliver*, bool> OnDatadelivered;
    std::string failure;
};
