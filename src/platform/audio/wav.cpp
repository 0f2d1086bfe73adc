/*
 * Writes a 44-byte header and then the samples as 16-bit integers, giving false if the file won't
 * open or a write has failed.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tw {

namespace {
// Lowest byte first, as WAV requires, whatever the machine's own byte order.
void Put32(std::ofstream& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& o, uint16_t v) {
    o.put(static_cast<char>(v & 0xFF));
    o.put(static_cast<char>(v >> 8));
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    // Counts what follows these first eight bytes: 36 of header plus the samples.
    Put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    Put32(o, 16);
    Put16(o, 1);  // PCM
    Put16(o, 1);  // mono
    Put32(o, static_cast<uint32_t>(sampleRate));
    Put32(o, static_cast<uint32_t>(sampleRate) * 2);
    Put16(o, 2);
    Put16(o, 16);
    o.write("data", 4);
    Put32(o, bytes);
    // Clamped first, because a value beyond 16 bits would wrap.
    for (float s : samples) Put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return static_cast<bool>(o);
}

}  // namespace tw
