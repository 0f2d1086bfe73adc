/*
 * Turns a recorded run into one line of text and back. Encode writes four header fields, each
 * ended by ';', then the base64 of a varint stream: the step count, an x and a y delta per step,
 * the press count, and a delta per press. Decode reads the same things in the same order and gives
 * up at the first one that does not fit, leaving the reason in the error text. The two must change
 * together, and a changed layout needs a new kVersion so that older texts are refused.
 */
#include "ghost/ghost_recording.h"

#include <charconv>
#include <cmath>

namespace tw {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Zigzag puts the sign in the lowest bit, so small deltas of either sign stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Then seven bits go out per byte, lowest first, with the top bit set while
// more follow. 300 becomes 600 and is written as D8 04 in hex.
void PutVarint(std::string& out, int64_t value) {
    uint64_t z = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    // The test comes last so that zero still writes one byte.
    do {
        uint8_t b = z & 0x7F;
        z >>= 7;
        if (z) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (z);
}

// Fails when the input ends inside a number or when ten bytes in a row all ask for another. The
// position has moved on by then, so the caller must give up rather than retry.
bool GetVarint(std::string_view in, size_t& at, int64_t& value) {
    uint64_t z = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= in.size()) return false;
        const auto b = static_cast<uint8_t>(in[at++]);
        z |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) {
            // Undoes the zigzag: 3 gives 1 xor -1, which is -2.
            value = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
            return true;
        }
    }
    return false;
}

std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        // A missing second or third byte shows as '=', so the single byte "A" becomes "QQ==".
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
    }
    return out;
}

// Appends to the output as it goes, so after a failure it may hold the groups before the bad one.
bool Unbase64(std::string_view text, std::string& out) {
    if (text.size() % 4) return false;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the last group. Once one '=' is seen,
            // a normal character after it is refused, so "QQ=A" fails.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
            } else if (pad || (v[k] = value(c)) < 0) {
                return false;
            }
        }
        const uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<char>(n >> 16));
        if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
    }
    return true;
}

// The next ';'-ended field.
bool Field(std::string_view text, size_t& at, std::string_view& field) {
    const size_t end = text.find(';', at);
    if (end == std::string_view::npos) return false;
    field = text.substr(at, end - at);
    at = end + 1;
    return true;
}

// The whole field must be the number: "12x" and an empty field both fail.
template <typename T>
bool Number(std::string_view s, T& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// 1.5 units become 1536. The clamp to two thousand million keeps the cast within 32 bits, and
// because fmin passes over a NaN, that ends up at the upper bound.
int32_t GhostRecording::Quantize(float v) {
    const double q = std::round(static_cast<double>(v) * kQuantum);
    return static_cast<int32_t>(std::fmax(-2e9, std::fmin(2e9, q)));
}

std::string GhostRecording::Encode() const {
    std::string bytes;
    bytes.reserve(xs.size() * 3 + toggles.size() * 2 + 8);
    PutVarint(bytes, static_cast<int64_t>(xs.size()));
    int64_t px = 0, py = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        // The previous values are 64-bit, so the subtraction cannot overflow even between the two
        // clamp ends. An x of 1536 followed by 1540 is written as 1536, then 4.
        PutVarint(bytes, xs[i] - px);
        PutVarint(bytes, ys[i] - py);
        px = xs[i];
        py = ys[i];
    }
    PutVarint(bytes, static_cast<int64_t>(toggles.size()));
    int64_t pt = 0;
    for (int32_t t : toggles) {
        PutVarint(bytes, t - pt);
        pt = t;
    }
    // The model name goes in as it is, so it must hold no ';', which would end its field early.
    return "G" + std::to_string(kVersion) + ";" + std::to_string(course) + ";" + model + ";" +
           std::to_string(distance) + ";" + Base64(bytes);
}

std::optional<GhostRecording> GhostRecording::Decode(std::string_view text, std::string& error) {
    GhostRecording r;
    size_t at = 0;
    std::string_view version, course, model, distance;
    if (!Field(text, at, version) || version != "G" + std::to_string(kVersion)) {
        error = "not a ghost recording of version " + std::to_string(kVersion);
        return std::nullopt;
    }
    if (!Field(text, at, course) || !Number(course, r.course) || !Field(text, at, model) ||
        !Field(text, at, distance) || !Number(distance, r.distance)) {
        error = "its header is broken";
        return std::nullopt;
    }
    r.model = std::string(model);
    std::string bytes;
    if (!Unbase64(text.substr(at), bytes)) {
        error = "its steps are not base64";
        return std::nullopt;
    }
    size_t b = 0;
    int64_t count = 0;
    // A step takes at least two bytes, so a count past that is a broken text, not a huge run.
    if (!GetVarint(bytes, b, count) || count < 0 || count > static_cast<int64_t>(bytes.size())) {
        error = "its step count is broken";
        return std::nullopt;
    }
    // The bound checked above also limits this reservation to the size of the text received.
    r.xs.reserve(count);
    r.ys.reserve(count);
    int64_t x = 0, y = 0;
    for (int64_t i = 0; i < count; ++i) {
        int64_t dx = 0, dy = 0;
        if (!GetVarint(bytes, b, dx) || !GetVarint(bytes, b, dy)) {
            error = "its steps end early";
            return std::nullopt;
        }
        x += dx;
        y += dy;
        r.xs.push_back(static_cast<int32_t>(x));
        r.ys.push_back(static_cast<int32_t>(y));
    }
    int64_t toggles = 0;
    // A press takes at least one byte, so a count above the byte total cannot be real.
    if (!GetVarint(bytes, b, toggles) || toggles < 0 || toggles > static_cast<int64_t>(bytes.size())) {
        error = "its presses are broken";
        return std::nullopt;
    }
    int64_t t = 0;
    for (int64_t i = 0; i < toggles; ++i) {
        int64_t dt = 0;
        if (!GetVarint(bytes, b, dt)) {
            error = "its presses end early";
            return std::nullopt;
        }
        t += dt;
        r.toggles.push_back(static_cast<int32_t>(t));
    }
    return r;
}

}  // namespace tw
