#pragma once

namespace tw {

// The emoji bubbles and trophies, and the harness's "emoji" state.
void RegisterEmojiComponents();

}  // namespace tw
