#pragma once

namespace tw {

// Registers the player bot by its content name and adds the harness command
// {"cmd":"autoplay","on":true|false} and the bot's part of the "state" answer. Safe to call
// more than once.
void RegisterAutoplayComponents();

}  // namespace tw
