/*
 * Looks up the settings registered with the engine, registering a default set first when there is
 * none.
 */
#include "platform/services/ad_network.h"

#include <memory>

#include "platform/engine.h"

namespace engine {

AdNetwork& AdNetwork::Of(Engine& engine) {
    if (auto* net = engine.Service<AdNetwork>()) return *net;
    auto net = std::make_shared<AdNetwork>();
    engine.SetService<AdNetwork>(net);
    return *net;
}

}  // namespace engine
