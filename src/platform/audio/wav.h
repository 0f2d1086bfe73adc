#pragma once
// 16-bit mono WAV files from synthesised samples: for listening to recipes outside the game.
#include <filesystem>
#include <vector>

namespace tw {

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace tw
