#pragma once
// How the layers above the watcher hear it: each adds a connector once, when its components are
// registered, and every watcher made afterwards is handed to the connectors as it is made, so they can
// listen to its On...Event signals (see racer_links.h for the racers' side).

namespace game {

class Looker;

class WatcherLinks {
public:
    using Connector = void (*)(Looker& watcher);
    // Adds the listeners of one layer to each watcher made from now on; adding the same connector again
    // changes nothing. Safe from several threads.
    static void AddConnector(Connector connector);
    // Runs every connector on a watcher being made.
    static void Connect(Looker& watcher);
};

}  // namespace game
