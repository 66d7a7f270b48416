#include "persistence/directors.h"

#include "persistence/load_data_component.h"
#include "persistence/save_notice.h"
#include "platform/engine.h"
#include "platform/log.h"

void SaveDirector::SaveGame(bool /*isCloudActive*/, const GameState& state) {
    if (engine::E().CosmeticRand().Range(0.0f, 1.0f) > 0.6f) {
        LocalSaver reserve;
        // The save itself may be fine; the player hears of a failing reserve once, not every save.
        reserve.OnSaveCompleted.AddListener([](ISaver*, const SaveDataEventArgs& args) {
            if (args.IsSuccess()) {
                SaveNotice::Rearm("reserve_save_failed");
                return;
            }
            engine::Log::Error("Save director: the reserve was not written: " + args.GetMessage());
            SaveNotice::ShowOnce("reserve_save_failed", args.GetMessage());
        });
        reserve.Save(kReserveFile, state);
    }
    _saver = std::make_unique<LocalSaver>();
    bool success = false;
    _saver->OnSaveCompleted.AddListener([&](ISaver*, const SaveDataEventArgs& args) {
        success = args.IsSuccess();
        lastMessage_ = args.GetMessage();
    });
    _saver->Save(kSaveFile, state);
    _saver->OnSaveCompleted.RemoveAllListeners();
    if (success) {
        engine::Log::Info("Save director: save has completed with success");
    } else {
        engine::Log::Error("Save director: " + lastMessage_);
    }
    OnSaveComplete.Invoke(this, success);
}

void LoadDirector::LoadGame(bool /*isCloudActive*/, const std::string& path) {
    _saveObjectLoader = std::make_unique<LocalLoader>();
    std::shared_ptr<GameState> state;
    bool valid = false;
    _saveObjectLoader->OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& args) {
        valid = args.IsValid();
        state = args.GetLoadedData();
        lastMessage_ = args.GetMessage();
    });
    _saveObjectLoader->StartLoad(path);
    _saveObjectLoader->OnSaveLoaded.RemoveAllListeners();
    if (valid) {
        engine::Log::Info("Load director: Save has successfuly loaded");
        LoadDataComponent::Create(state, path);
    } else {
        engine::Log::Error("Load director: " + lastMessage_);
    }
    OnLoadComplete.Invoke(this, valid);
}
