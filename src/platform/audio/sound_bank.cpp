/*
 * Turns the JSON under content/audio into sound recipes and a mixer configuration, checking the
 * input on the way. Load takes mixer.json first and then the bank files in name order, because
 * ParseBank checks each sound's category against the mixer already in place. Both parsers wrap the
 * shared error list in a Reader, whose getters leave the target at its default when a key is
 * absent or bad. Problems are gathered rather than thrown, so one pass reports as many as it can.
 * Growth of the error list is the failure signal: it drops a single sound from a bank, but the
 * whole of a mixer file.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/json_file.h"
#include "platform/base/log.h"

namespace tw {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Reads one JSON object's keys with checks, recording problems with their JSON path.
class Reader {
public:
    // Holds a reference to the bank's error list, so a Reader must not outlive it; the parsers
    // make one on the stack for each file.
    Reader(std::string file, std::vector<ContentError>& errors) : file_(std::move(file)), errors_(errors) {}

    // Logs at once and also stores the problem. Callers find out that something failed by
    // comparing the list's size before and after, so a problem that bypassed this list would let a
    // broken recipe through.
    void Error(const std::string& path, std::string message) {
        ContentError e{file_, path, std::move(message)};
        Debug::LogError(e.ToString());
        errors_.push_back(std::move(e));
    }
    // An unknown key is reported but still returns true, so the known keys are read and checked in
    // the same pass. False means only that the value is no object and there is nothing to read.
    bool Object(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
        if (!j.is_object()) {
            Error(path, "expected an object");
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
                std::string list;
                for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
                Error(path + "/" + JsonPointerToken(it.key()), "unknown key (known: " + list + ")");
            }
        }
        return true;
    }
    // False covers both an absent key and a bad value; only the bad one records an error. In both
    // cases out keeps what it held, which is how the recipe defaults survive and why callers
    // mostly ignore the result.
    bool Number(const json& j, const char* key, const std::string& path, float& out, float lo, float hi) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        std::string at = path + "/" + key;
        if (!it->is_number()) {
            Error(at, "expected a number");
            return false;
        }
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            Error(at, fmt::format("expected a number from {:g} to {:g}", lo, hi));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    // The range is tested as long long before the narrowing cast, so 4294967297 is refused instead
    // of wrapping round to 1. A number written as 4.0 is refused too, since JSON holds it as
    // floating point.
    bool Int(const json& j, const char* key, const std::string& path, int& out, int lo, int hi) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
            Error(path + "/" + key, fmt::format("expected a whole number from {} to {}", lo, hi));
            return false;
        }
        out = static_cast<int>(it->get<long long>());
        return true;
    }
    bool Bool(const json& j, const char* key, const std::string& path, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_boolean()) {
            Error(path + "/" + key, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool Text(const json& j, const char* key, const std::string& path, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_string()) {
            Error(path + "/" + key, "expected a text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    // Maps a text to an enum value through the options list, which also supplies the names for the
    // error message. An absent key or an unmatched name leaves out as the caller set it.
    template <class E>
    bool Choice(const json& j, const char* key, const std::string& path, E& out,
                std::initializer_list<std::pair<const char*, E>> options) {
        std::string s;
        if (!Text(j, key, path, s)) return false;
        for (const auto& [n, v] : options)
            if (s == n) {
                out = v;
                return true;
            }
        std::string list;
        for (const auto& [n, v] : options) list += (list.empty() ? "" : ", ") + std::string(n);
        Error(path + "/" + key, "unknown " + std::string(key) + " '" + s + "' (one of: " + list + ")");
        return false;
    }
    // A frequency given in Hz or as a note name.
    bool Pitch(const json& v, const std::string& at, float& hz) {
        // Both ends are excluded: 0 would be no pitch at all. A number is settled in this branch,
        // so it never reaches the note name lookup.
        if (v.is_number()) {
            double f = v.get<double>();
            if (f > 0.0 && f < 22000.0) {
                hz = static_cast<float>(f);
                return true;
            }
            Error(at, "expected a frequency from 0 to 22000 Hz");
            return false;
        }
        if (v.is_string() && NoteFrequency(v.get<std::string>(), hz)) return true;
        Error(at, "expected a frequency in Hz or a note name such as \"C5\" or \"F#4\"");
        return false;
    }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<ContentError>& errors_;
};

// Noise seeds follow the sound's name, the same on every machine.
uint32_t NameSeed(const std::string& name) {
    // FNV-1a over the bytes rather than std::hash, whose result may differ between standard
    // libraries. The bytes are read as unsigned char because plain char is signed on some
    // platforms and would hash non-ASCII names differently there.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Setting the lowest bit makes the result odd, so it is never zero.
    return h | 1u;
}

void ReadEnvelope(Reader& r, const json& j, const std::string& path, Envelope& e) {
    if (!r.Object(j, path, {"attack", "decay", "sustain", "release"})) return;
    r.Number(j, "attack", path, e.attack, 0, 30);
    r.Number(j, "decay", path, e.decay, 0, 30);
    r.Number(j, "sustain", path, e.sustain, 0, 1);
    r.Number(j, "release", path, e.release, 0, 30);
}

// The unit of depth depends on the user, hence the limit as a parameter: ReadVoice allows 24 for
// vibrato and 1 for tremolo, ReadFilter allows 4.
void ReadLfo(Reader& r, const json& j, const std::string& path, Lfo& l, float maxDepth) {
    if (!r.Object(j, path, {"rate", "depth"})) return;
    r.Number(j, "rate", path, l.rate, 0, 200);
    r.Number(j, "depth", path, l.depth, 0, maxDepth);
}

void ReadFilter(Reader& r, const json& j, const std::string& path, FilterSettings& f) {
    if (!r.Object(j, path, {"type", "cutoff", "to", "q", "lfo"})) return;
    // Set before the type is read, so a filter object without a type is a low-pass. When the value
    // is no object at all, the return above leaves the settings untouched.
    f.type = FilterType::Lowpass;
    r.Choice(j, "type", path, f.type,
             {{"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}});
    r.Number(j, "cutoff", path, f.cutoff, 10, 20000);
    r.Number(j, "to", path, f.cutoffTo, 10, 20000);
    r.Number(j, "q", path, f.q, 0.1f, 30);
    if (auto it = j.find("lfo"); it != j.end()) {
        // FilterSettings keeps the two values as flat fields, so they go through a local Lfo. Once
        // an lfo object is present both fields are overwritten, a missing key giving Lfo's own
        // default.
        Lfo l;
        ReadLfo(r, *it, path + "/lfo", l, 4);
        f.lfoRate = l.rate;
        f.lfoDepth = l.depth;
    }
}

void ReadEcho(Reader& r, const json& j, const std::string& path, EchoSettings& e) {
    if (!r.Object(j, path, {"delay", "feedback", "mix"})) return;
    r.Number(j, "delay", path, e.delay, 0.001f, 2);
    r.Number(j, "feedback", path, e.feedback, 0, 0.95f);
    // An echo object that names no mix gets 0.3; writing it here, after the object check, ties
    // that level to the object being present.
    e.mix = 0.3f;
    r.Number(j, "mix", path, e.mix, 0, 1);
}

// The wave is read first because the noise colour check and the notes below depend on it. Errors
// do not stop the reading; the caller sees them in the error list and drops the whole sound.
void ReadVoice(Reader& r, const json& j, const std::string& path, float tempo, VoiceRecipe& v) {
    if (!r.Object(j, path, {"wave", "noise", "duty", "frequency", "note", "start", "duration", "gain", "envelope",
                            "sweep", "vibrato", "tremolo", "filter", "notes", "seed"}))
        return;
    r.Choice(j, "wave", path, v.wave,
             {{"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
              {"noise", Wave::Noise}});
    if (j.contains("noise")) {
        r.Choice(j, "noise", path, v.noise,
                 {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
        if (v.wave != Wave::Noise) r.Error(path + "/noise", "only a \"noise\" wave has a noise colour");
    }
    r.Number(j, "duty", path, v.duty, 0.05f, 0.95f);
    if (j.contains("frequency") && j.contains("note")) r.Error(path + "/note", "give a frequency or a note, not both");
    if (auto it = j.find("frequency"); it != j.end()) r.Pitch(*it, path + "/frequency", v.frequency);
    if (auto it = j.find("note"); it != j.end()) {
        // Pitch would take a plain number as Hz, so the text check comes first to keep "note" for
        // names.
        if (!it->is_string()) r.Error(path + "/note", "expected a note name such as \"C5\"");
        else r.Pitch(*it, path + "/note", v.frequency);
    }
    r.Number(j, "start", path, v.start, 0, 600);
    r.Number(j, "duration", path, v.duration, 0, 600);
    r.Number(j, "gain", path, v.gain, 0, 4);
    // A derived seed may exceed the int range and turn negative here. That does no harm, because
    // the value is written back only when the file gave a seed of its own that passed the check.
    int seed = static_cast<int>(v.seed);
    if (r.Int(j, "seed", path, seed, 0, 1 << 30)) v.seed = static_cast<uint32_t>(seed);
    if (auto it = j.find("envelope"); it != j.end()) ReadEnvelope(r, *it, path + "/envelope", v.envelope);
    if (auto it = j.find("vibrato"); it != j.end()) ReadLfo(r, *it, path + "/vibrato", v.vibrato, 24);
    if (auto it = j.find("tremolo"); it != j.end()) ReadLfo(r, *it, path + "/tremolo", v.tremolo, 1);
    if (auto it = j.find("filter"); it != j.end()) ReadFilter(r, *it, path + "/filter", v.filter);
    if (auto it = j.find("sweep"); it != j.end()) {
        std::string sp = path + "/sweep";
        if (r.Object(*it, sp, {"to", "toNote", "ratio", "time", "curve"})) {
            // Each contains counts as 0 or 1, so the sum tells none, one or several. The three
            // keys share the field sweep.to, and with two given the later read would overwrite the
            // earlier.
            int given = it->contains("to") + it->contains("toNote") + it->contains("ratio");
            if (given != 1) r.Error(sp, "give one of \"to\", \"toNote\" or \"ratio\"");
            v.sweep.on = given == 1;
            if (auto t = it->find("to"); t != it->end()) r.Pitch(*t, sp + "/to", v.sweep.to);
            if (auto t = it->find("toNote"); t != it->end()) r.Pitch(*t, sp + "/toNote", v.sweep.to);
            // The same field now holds a factor instead of a frequency, and the flag tells them
            // apart: "ratio": 2 stores 2 with ratio set, "to": 880 stores 880 without it.
            if (r.Number(*it, "ratio", sp, v.sweep.to, 0.01f, 100)) v.sweep.ratio = true;
            r.Number(*it, "time", sp, v.sweep.time, 0.001f, 600);
            std::string curve;
            if (r.Text(*it, "curve", sp, curve)) {
                if (curve == "linear") v.sweep.exponential = false;
                else if (curve != "exponential") r.Error(sp + "/curve", "expected \"linear\" or \"exponential\"");
            }
        }
    }
    if (auto it = j.find("notes"); it != j.end()) {
        std::string np = path + "/notes";
        if (!it->is_array() || it->empty()) {
            r.Error(np, "expected a list of notes [beat, beats, pitch] or [beat, beats, pitch, level]");
        } else {
            // Seconds per beat. At tempo 120 this is 0.5, so the note [2, 1, "C5"] starts at 1 s
            // and lasts 0.5 s. ParseBank keeps tempo within 20 to 400, so the division never meets
            // zero.
            float beat = 60.0f / tempo;
            for (size_t i = 0; i < it->size(); ++i) {
                const json& n = (*it)[i];
                std::string at = np + "/" + std::to_string(i);
                if (!n.is_array() || n.size() < 3 || n.size() > 4 || !n[0].is_number() || !n[1].is_number() ||
                    (n.size() == 4 && !n[3].is_number())) {
                    r.Error(at, "expected [beat, beats, pitch] or [beat, beats, pitch, level]");
                    continue;
                }
                Note note;
                // In seconds, a note fits in the longest voice (600 s): beyond it the numbers
                // would only make a sound too long to render.
                double start = n[0].get<double>() * beat, length = n[1].get<double>() * beat;
                // The conditions are negated ranges rather than plain less-than tests, so a NaN
                // fails them too. The start may be 0 but the length may not.
                if (!(start >= 0 && start <= 600) || !(length > 0 && length <= 600)) {
                    r.Error(at, "a note starts at a beat from 0 and lasts more than 0 beats, within 600 seconds");
                    continue;
                }
                note.start = static_cast<float>(start);
                note.length = static_cast<float>(length);
                // Noise can do without a pitch: null stores frequency 0. With another wave, null
                // goes to Pitch and is reported there.
                if (v.wave == Wave::Noise && n[2].is_null()) note.frequency = 0;
                else if (!r.Pitch(n[2], at + "/2", note.frequency)) continue;
                if (n.size() == 4) {
                    double gain = n[3].get<double>();
                    if (!(gain >= 0 && gain <= 16)) {
                        r.Error(at + "/3", "expected a level from 0 to 16");
                        continue;
                    }
                    note.gain = static_cast<float>(gain);
                }
                v.notes.push_back(note);
            }
        }
        if (j.contains("duration")) r.Error(path + "/duration", "a voice with notes takes its lengths from them");
    }
}

}  // namespace

// Adds the sounds of one file to the bank. False means that something in the file was reported,
// yet its good sounds are kept all the same. The mixer must be loaded before, as the categories
// are checked against it.
bool SoundBank::ParseBank(const json& j, const std::string& file) {
    size_t before = errors_.size();
    Reader r(file, errors_);
    if (!j.is_object()) {
        r.Error("", "expected an object of sounds by name");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        std::string path = "/" + JsonPointerToken(name);
        // A second mark, for this sound alone. If the list has grown by the end of the loop body
        // the recipe is left out, while the sounds after it are still read.
        size_t soundErrors = errors_.size();
        const json& s = it.value();
        if (!r.Object(s, path, {"category", "volume", "loop", "length", "gain", "normalize", "tempo", "maxInstances",
                                "minInterval", "voices", "filter", "echo"}))
            continue;
        SoundRecipe rec;
        rec.name = name;
        rec.where = file + ": " + path;
        r.Text(s, "category", path, rec.category);
        // Runs even when the key is absent, so the recipe's default category must exist in the
        // mixer as well.
        if (!mixer_.HasCategory(rec.category)) {
            std::string list;
            for (const auto& c : mixer_.categories) list += (list.empty() ? "" : ", ") + c;
            r.Error(path + "/category", "unknown category '" + rec.category + "' (one of: " + list + ")");
        }
        r.Number(s, "volume", path, rec.volume, 0, 4);
        r.Bool(s, "loop", path, rec.loop);
        r.Number(s, "length", path, rec.length, 0.001f, 600);
        r.Number(s, "gain", path, rec.gain, 0, 16);
        r.Number(s, "normalize", path, rec.normalize, 0.01f, 1);
        r.Int(s, "maxInstances", path, rec.maxInstances, 1, 32);
        r.Number(s, "minInterval", path, rec.minInterval, 0, 60);
        float tempo = 120.0f;
        // Read before the voices, which need it to turn beats into seconds.
        r.Number(s, "tempo", path, tempo, 20, 400);
        if (auto f = s.find("filter"); f != s.end()) ReadFilter(r, *f, path + "/filter", rec.filter);
        if (auto e = s.find("echo"); e != s.end()) ReadEcho(r, *e, path + "/echo", rec.echo);
        auto v = s.find("voices");
        if (v == s.end() || !v->is_array() || v->empty()) {
            r.Error(path + "/voices", "expected a list of at least one voice");
        } else {
            for (size_t i = 0; i < v->size(); ++i) {
                VoiceRecipe voice;
                // Each voice gets its own seed, 17 apart, so two noise voices in one sound do not
                // start from the same one: h, h + 17, h + 34. A "seed" key in the voice replaces
                // it.
                voice.seed = NameSeed(name) + 17u * static_cast<uint32_t>(i);
                ReadVoice(r, (*v)[i], path + "/voices/" + std::to_string(i), tempo, voice);
                rec.voices.push_back(std::move(voice));
            }
        }
        // The reader accepts no length under a millisecond, so zero or less here means that none
        // was given.
        if (rec.loop && rec.length <= 0.0f) r.Error(path + "/length", "a loop needs a length in seconds");
        // The first accepted recipe keeps the name, and the error points to its file. Names are
        // entered below only after a recipe passes, so a broken one does not block a later sound
        // of the same name.
        if (auto prev = recipeFiles_.find(name); prev != recipeFiles_.end()) {
            r.Error(path, "the sound '" + name + "' is also in " + prev->second);
            continue;
        }
        if (errors_.size() != soundErrors) continue;  // a broken recipe is left out; its name warns when played
        // Zero stands for "not given", since the reader accepts 1 to 32. A loop then gets one
        // instance and a one-shot four.
        if (rec.maxInstances == 0) rec.maxInstances = rec.loop ? 1 : 4;
        recipeFiles_[name] = file;
        recipes_[name] = std::move(rec);
    }
    return errors_.size() == before;
}

// All or nothing, unlike ParseBank: values are collected in a local MixerConfig and replace mixer_
// only if the file gave no error. Otherwise the configuration in place stays whole.
bool SoundBank::ParseMixer(const json& j, const std::string& file) {
    size_t before = errors_.size();
    Reader r(file, errors_);
    if (!r.Object(j, "", {"categories", "defaultSnapshot", "snapshots", "echo", "spatial", "sampleRate", "channels"}))
        return false;
    MixerConfig m;
    if (auto c = j.find("categories"); c != j.end()) {
        if (!c->is_object() || c->empty()) {
            r.Error("/categories", "expected an object of category names and starting volumes");
        } else {
            // The file's list replaces the built-in categories instead of adding to them. This
            // must come before the snapshots, whose volumes are checked against it.
            m.categories.clear();
            for (auto it = c->begin(); it != c->end(); ++it) {
                if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1) {
                    r.Error("/categories/" + JsonPointerToken(it.key()), "expected a volume from 0 to 1");
                    continue;
                }
                m.categories.push_back(it.key());
                m.categoryVolumes[it.key()] = it->get<float>();
            }
        }
    }
    r.Text(j, "defaultSnapshot", "", m.defaultSnapshot);
    if (auto s = j.find("snapshots"); s != j.end()) {
        if (!s->is_object() || s->empty()) {
            r.Error("/snapshots", "expected an object of snapshots by name");
        } else {
            m.snapshots.clear();
            for (auto it = s->begin(); it != s->end(); ++it) {
                std::string sp = "/snapshots/" + JsonPointerToken(it.key());
                if (!r.Object(*it, sp, {"volumes", "echo", "lowpass"})) continue;
                MixerSnapshot snap;
                snap.name = it.key();
                if (auto v = it->find("volumes"); v != it->end()) {
                    if (!v->is_object()) r.Error(sp + "/volumes", "expected an object of category volumes");
                    else
                        for (auto c = v->begin(); c != v->end(); ++c) {
                            std::string cp = sp + "/volumes/" + JsonPointerToken(c.key());
                            if (!m.HasCategory(c.key())) r.Error(cp, "unknown category '" + c.key() + "'");
                            else if (!c->is_number() || c->get<double>() < 0 || c->get<double>() > 1)
                                r.Error(cp, "expected a volume from 0 to 1");
                            else snap.volumes[c.key()] = c->get<float>();
                        }
                }
                r.Number(*it, "echo", sp, snap.echo, 0, 1);
                r.Number(*it, "lowpass", sp, snap.lowpass, 0, 20000);
                m.snapshots.push_back(std::move(snap));
            }
        }
    }
    // Checked after both keys are read and also when neither is given. A file that lists its own
    // snapshots has dropped the built-in ones, so its default must be among those it lists.
    if (!m.Snapshot(m.defaultSnapshot)) r.Error("/defaultSnapshot", "no snapshot named '" + m.defaultSnapshot + "'");
    if (auto e = j.find("echo"); e != j.end() && r.Object(*e, "/echo", {"delay", "feedback"})) {
        r.Number(*e, "delay", "/echo", m.echoDelay, 0.01f, 2);
        r.Number(*e, "feedback", "/echo", m.echoFeedback, 0, 0.9f);
    }
    if (auto sp = j.find("spatial"); sp != j.end() && r.Object(*sp, "/spatial", {"panWidth", "minDistance", "maxDistance"})) {
        r.Number(*sp, "panWidth", "/spatial", m.panWidth, 0.1f, 1000);
        r.Number(*sp, "minDistance", "/spatial", m.minDistance, 0, 1000);
        r.Number(*sp, "maxDistance", "/spatial", m.maxDistance, 0.1f, 10000);
        // Compares the final values, so a file that sets only minDistance is still measured
        // against the default maxDistance.
        if (m.maxDistance <= m.minDistance) r.Error("/spatial/maxDistance", "must be more than minDistance");
    }
    r.Int(j, "sampleRate", "", m.sampleRate, 8000, 96000);
    r.Int(j, "channels", "", m.channels, 1, 256);
    if (errors_.size() != before) return false;
    mixer_ = std::move(m);
    return true;
}

// False tells that some problem was recorded, not that nothing was loaded: the recipes that passed
// are in the bank either way.
bool SoundBank::Load(const fs::path& dataDir) {
    size_t before = errors_.size();
    fs::path dir = dataDir / "content" / "audio";
    // Reads one file and records a failure under its name relative to the data folder. The caller
    // then skips that file and goes on with the next.
    auto read = [&](const fs::path& f, json& out) {
        std::string where, message;
        if (ReadJsonFile(f, out, where, message)) return true;
        ContentError e{RelativeContentName(f, dataDir), where, message};
        Debug::LogError(e.ToString());
        errors_.push_back(std::move(e));
        return false;
    };
    std::error_code ec;
    fs::path mixerFile = dir / "mixer.json";
    // The mixer file is optional; without it the configuration already in mixer_ serves for the
    // category checks.
    if (fs::is_regular_file(mixerFile, ec)) {
        json j;
        if (read(mixerFile, j)) ParseMixer(j, RelativeContentName(mixerFile, dataDir));
    }
    std::vector<fs::path> files;
    // Takes the .json files directly in this folder, not in subfolders. A missing folder sets ec
    // and yields an empty list instead of throwing.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json" && it->path().filename() != "mixer.json")
            files.push_back(it->path());
    // Directory order is unspecified. Sorting fixes which file wins when two define the same
    // sound, so the result is the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        // Logged as a warning and kept out of errors_, so an empty or missing folder does not by
        // itself make Load return false.
        ContentError e{RelativeContentName(dir, dataDir), "", "no sound bank files"};
        Debug::LogWarning(e.ToString());
    }
    for (const auto& f : files) {
        json j;
        if (read(f, j)) ParseBank(j, RelativeContentName(f, dataDir));
    }
    return errors_.size() == before;
}

}  // namespace tw
