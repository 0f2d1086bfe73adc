/*
 * Wraps two stored flags in read and write pairs that keep no copy of their own; the setters do
 * not call Prefs::Save themselves.
 */
#pragma once
// The two flags of the play-button pointer.
#include "util/stored_keys.h"

namespace tw::FTUE {

inline bool ShownFtuePopup() { return StoredKeys::ReadFlag(StoredKeys::ShownFtuePopup); }
inline void SetShownFtuePopup(bool value) { StoredKeys::WriteFlag(StoredKeys::ShownFtuePopup, value); }
inline bool PlayedGameOnce() { return StoredKeys::ReadFlag(StoredKeys::PlayedGameOnce); }
inline void SetPlayedGameOnce(bool value) { StoredKeys::WriteFlag(StoredKeys::PlayedGameOnce, value); }

}  // namespace tw::FTUE
