#include "persistence/directors.h"

#include "persistence/load_data_component.h"
#include "platform/engine.h"
#include "platform/log.h"

void SaveDirector::SaveGame(bool /*isCloudActive*/, const GameState& state) {
    done_ = false;
    if (engine::E().Rand().Range(0.0f, 1.0f) > 0.6f) {
        LocalSaver reserve;  // nobody listens to the reserve's answer
        reserve.Save(kReserveFile, state);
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
