#pragma once
// The wiring between the game's layers: a layer above adds a connector once, when its components are
// registered, and every object of type T made afterwards is handed to the connectors as it is made, so
// the layer can listen to that object's signals. A connector is code, the same for every runtime: what
// its listeners reach they look up in the current runtime when they run.
//
//   static ConnectorList<BaseCharacter> racerConnectors;   // in the lower layer
//   racerConnectors.Add(&ListenToRacer);                    // in the layer above, at registration
//   racerConnectors.Connect(*this);                         // in T's constructor

#include <algorithm>
#include <mutex>
#include <vector>

namespace game {

template <class T>
class ConnectorList {
public:
    using Connector = void (*)(T& made);

    // Adding the same connector again changes nothing. Safe from several threads: balance races register
    // the layers and make objects on several threads at once.
    void Add(Connector connector) {
        const std::lock_guard lock(mutex);
        if (connector != nullptr &&
            std::find(connectors.begin(), connectors.end(), connector) == connectors.end())
            connectors.push_back(connector);
    }
    // Runs every connector on an object being made, in the order they were added.
    void Connect(T& made) const {
        std::vector<Connector> current;
        {
            const std::lock_guard lock(mutex);
            current = connectors;
        }
        for (Connector connector : current)
            connector(made);
    }

private:
    mutable std::mutex mutex;
    std::vector<Connector> connectors;
};

}  // namespace game
