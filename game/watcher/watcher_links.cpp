/*
 * Keeps one process-wide connector list that both static methods forward to, so watchers in
 * different scenes share it.
 */
#include "game/watcher/watcher_links.h"

#include "game/racers/connector_list.h"

namespace game {
namespace {

ConnectorList<Looker> connectors;

}  // namespace

void WatcherLinks::AddConnector(Connector connector) {
    connectors.Add(connector);
}

void WatcherLinks::Connect(Looker& watcher) {
    connectors.Connect(watcher);
}

}  // namespace game
