#include "persistence/directors.h"

#include "persistence/load_data_component.h"
#include "persistence/save_notice.h"
#include "platform/engine.h"
#include "platform/log.h"

void SaveDirector::SaveGame(bool /*isCloudActive*/, const GameState& state) {
    done_ = false;
    if (engine::E().CosmeticRand().Range(0.0f, 1.0f) > 0.6f) {
        // Kept until its answer comes from the writer (a later frame); a newer reserve replaces it.
        _reserveSaver = std::make_unique<LocalSaver>();
        // The save itself may be fine; the player hears of a failing reserve once, not every save.
        _reserveSaver->OnSaveCompleted.AddListener([](ISaver*, const SaveDataEventArgs& args) {
            if (args.IsSuccess()) {
                SaveNotice::Rearm("reserve_save_failed");
                return;
            }
            engine::Log::Error("Save director: the reserve was not written: " + args.GetMessage());
            SaveNotice::ShowOnce("reserve_save_failed", args.GetMessage());
        });
        _reserveSaver->Save(kReserveFile, state);
    }
    _saver = std::make_unique<LocalSaver>();
    _saver->OnSaveCompleted.AddListener([this](ISaver*, const SaveDataEventArgs& args) {
        lastMessage_ = args.GetMessage();
        done_ = true;
        if (args.IsSuccess()) {
            engine::Log::Info("Save director: save has completed with success");
        } else {
            engine::Log::Error("Save director: " + lastMessage_);
        }
        OnSaveComplete.Invoke(this, args.IsSuccess());
    });
    // The answer comes when the writer has finished the file (a later frame).
    _saver->Save(kSaveFile, state);
}

std::shared_ptr<GameState> LoadDirector::Read(bool /*isCloudActive*/, const std::string& path) {
    _saveObjectLoader = std::make_unique<LocalLoader>();
    std::shared_ptr<GameState> state;
    _saveObjectLoader->OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& args) {
        state = args.IsValid() ? args.GetLoadedData() : nullptr;
        lastMessage_ = args.GetMessage();
    });
    _saveObjectLoader->StartLoad(path);
    _saveObjectLoader->OnSaveLoaded.RemoveAllListeners();
    if (state) engine::Log::Info("Load director: Save has successfuly loaded");
    else engine::Log::Error("Load director: " + lastMessage_);
    return state;
}

void LoadDirector::LoadGame(bool isCloudActive, const std::string& path) {
    std::shared_ptr<GameState> state = Read(isCloudActive, path);
    if (state) LoadDataComponent::Create(state, path);
    OnLoadComplete.Invoke(this, state != nullptr);
}
