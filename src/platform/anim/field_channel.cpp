/*
 * Reaches one number inside a component by walking the fields it declares. The constructor splits
 * a dotted path into segments; Probe, Read and Write each make a fresh visitor over them and hand
 * it to the component's Fields, which calls back once per declared field. The visitor goes down
 * one segment for each record or list it enters. The first hit or miss ends the matching, so the
 * remaining callbacks pass without effect.
 */
#include "platform/anim/field_channel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/scene/component.h"

namespace tw {

namespace {

enum class Op { Probe, Read, Write };

// The whole segment must be digits: "2" gives 2, while "2x" leaves a tail and "-1" does not parse
// as an unsigned number. A number too large for size_t fails as well.
bool ParseIndex(const std::string& s, size_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Walks a Fields declaration and stops at the one field the path names.
class ChannelVisitor final : public FieldVisitor {
public:
    // The segments are held by reference, so the visitor must not outlive the channel that made
    // it. The value is the input of a write and the result of a read.
    ChannelVisitor(const std::vector<std::string>& segs, Op op, double value)
        : segs_(segs), op_(op), value_(value) {}

    FieldChannel::Kind kind = FieldChannel::Kind::None;
    bool found = false;
    std::string why;
    double value() const { return value_; }

    void Value(const char* name, bool& v) override {
        if (!MatchLeaf(name)) return;
        Hit(FieldChannel::Kind::Bool);
        if (op_ == Op::Read) value_ = v ? 1.0 : 0.0;
        // A curve running from 0 to 1 switches the flag just past its middle; exactly 0.5 is still
        // false.
        if (op_ == Op::Write) v = value_ > 0.5;
    }
    void Value(const char* name, int64_t& v) override {
        if (!MatchLeaf(name)) return;
        Hit(FieldChannel::Kind::Integer);
        if (op_ == Op::Read) value_ = static_cast<double>(v);
        if (op_ == Op::Write) v = static_cast<int64_t>(std::llround(value_));
    }
    void Integer(const char* name, int64_t& v, int64_t lo, int64_t hi) override {
        if (!MatchLeaf(name)) return;
        Hit(FieldChannel::Kind::Integer);
        if (op_ == Op::Read) value_ = static_cast<double>(v);
        // A curve may run past what the field holds: it stops at the edge instead of wrapping.
        if (op_ == Op::Write && !std::isnan(value_))
            v = static_cast<int64_t>(std::clamp(std::round(value_), static_cast<double>(lo),
                                                std::min(static_cast<double>(hi), 9.2e18)));
    }
    void Value(const char* name, double& v) override {
        if (!MatchLeaf(name)) return;
        Hit(FieldChannel::Kind::Number);
        if (op_ == Op::Read) value_ = v;
        if (op_ == Op::Write) v = value_;
    }
    void Enum(const char* name, long long& v, const EnumInfo& info) override {
        if (!MatchLeaf(name)) return;
        Hit(FieldChannel::Kind::Integer);
        if (op_ == Op::Read) value_ = static_cast<double>(v);
        if (op_ == Op::Write) {
            long long n = std::llround(value_);
            // A number that names no member is dropped and the old value stays, though the path
            // still counts as found. An enum without listed members takes any number.
            if (info.NameOf(n) || info.members.empty()) v = n;
        }
    }
    void Value(const char* name, std::string&) override { NotNumber(name, "a text"); }
    void Value(const char* name, nlohmann::json&) override { NotNumber(name, "raw data"); }
    void Reference(const char* name, ObjectId&, const ComponentType*) override { NotNumber(name, "a reference"); }

    void Value(const char* name, Vector2& v) override {
        float* ch[] = {&v.x, &v.y};
        Channels(name, {"x", "y"}, ch);
    }
    void Value(const char* name, Vector3& v) override {
        float* ch[] = {&v.x, &v.y, &v.z};
        Channels(name, {"x", "y", "z"}, ch);
    }
    void Value(const char* name, Color& v) override {
        float* ch[] = {&v.r, &v.g, &v.b, &v.a};
        Channels(name, {"r", "g", "b", "a"}, ch);
    }
    void Value(const char* name, Rect& v) override {
        float* ch[] = {&v.x, &v.y, &v.width, &v.height};
        Channels(name, {"x", "y", "width", "height"}, ch);
    }
    void Value(const char* name, Quaternion& q) override {
        if (!MatchBranch(name)) return;
        Vector3 e = q.eulerAngles();
        float* ch[] = {&e.x, &e.y, &e.z};
        Vector3 before = e;
        // The name was matched above, and matching uses up a pending list element, so null is
        // passed to keep Channels from matching a second time.
        Channels(nullptr, {"x", "y", "z"}, ch);
        // Only a changed angle is written back. Otherwise writing the present value would still
        // send the rotation through Euler angles and could alter it slightly.
        if (op_ == Op::Write && found && !(e == before)) q = Quaternion::Euler(e);
    }

    void Record(const char* name, RecordAccess& record) override {
        if (!MatchBranch(name)) return;
        if (depth_ + 1 >= segs_.size()) {
            Miss(segs_[depth_] + " is a record: name one of its fields");
            return;
        }
        // For "settings.speed" the record matches at depth 0 and its fields are compared with
        // "speed" at depth 1. The depth is restored so that the fields after the record are
        // compared at the outer level again.
        ++depth_;
        record.VisitFields(*this);
        --depth_;
    }
    void List(const char* name, ListAccess& list) override {
        if (!MatchBranch(name)) return;
        size_t index = 0;
        // Both "points" alone and "points.x" end here, since an index has to follow the list's
        // name.
        if (depth_ + 1 >= segs_.size() || !ParseIndex(segs_[depth_ + 1], index)) {
            Miss(segs_[depth_] + " is a list: name an element by its index");
            return;
        }
        if (index >= list.Size()) {
            Miss(segs_[depth_] + " has no element " + std::to_string(index));
            return;
        }
        // The element is visited with an empty name; it stands for the index segment.
        ++depth_;
        elementPending_ = true;
        list.VisitElement(*this, index);
        // If the element's visit matched nothing the flag would still be set, and a later unnamed
        // field could be taken for the element.
        elementPending_ = false;
        --depth_;
    }

private:
    // Name of the field at this depth, or the pending list element.
    bool NameMatches(const char* name) {
        // Once there is a hit or a miss, no further name matches; this is what limits a write to
        // one field.
        if (done_ || depth_ >= segs_.size()) return false;
        if (elementPending_) {
            // In "points.2.x" the element is accepted for the segment "2" by its empty name. The
            // flag is spent on that one match, so the fields inside the element are compared by
            // name again.
            if (name && *name) return false;
            elementPending_ = false;
            return true;
        }
        return name && segs_[depth_] == name;
    }
    bool MatchLeaf(const char* name) {
        if (!NameMatches(name)) return false;
        if (depth_ + 1 != segs_.size()) {
            Miss(segs_[depth_] + " is a single value: nothing inside it is called '" + segs_[depth_ + 1] + "'");
            return false;
        }
        return true;
    }
    bool MatchBranch(const char* name) { return NameMatches(name); }

    // Names and pointers must be in the same order, as the position of the matching name picks the
    // pointer. Exactly one segment has to follow the field: "color.a" fits, "color" lacks a
    // channel and "color.a.b" has a part too many.
    template <size_t N>
    void Channels(const char* name, std::initializer_list<const char*> names, float* (&ch)[N]) {
        if (name && !MatchBranch(name)) return;
        if (depth_ + 2 < segs_.size()) {
            Miss("too many parts after " + segs_[depth_]);
            return;
        }
        if (depth_ + 1 == segs_.size()) {
            std::string list;
            for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
            Miss(segs_[depth_] + " needs a channel (" + list + ")");
            return;
        }
        const std::string& want = segs_[depth_ + 1];
        size_t i = 0;
        for (const char* n : names) {
            if (want == n) {
                Hit(FieldChannel::Kind::Number);
                if (op_ == Op::Read) value_ = *ch[i];
                if (op_ == Op::Write) *ch[i] = static_cast<float>(value_);
                return;
            }
            ++i;
        }
        Miss(segs_[depth_] + " has no channel '" + want + "'");
    }
    void NotNumber(const char* name, const char* what) {
        if (!NameMatches(name)) return;
        Miss(segs_[depth_] + " is " + what + ", not a number");
    }
    void Hit(FieldChannel::Kind k) {
        kind = k;
        found = true;
        done_ = true;
    }
    // The reason is kept for Probe; found stays false, so Read and Write report failure.
    void Miss(std::string reason) {
        why = std::move(reason);
        done_ = true;
    }

    const std::vector<std::string>& segs_;
    Op op_;
    double value_;
    size_t depth_ = 0;
    bool elementPending_ = false;
    bool done_ = false;
};

}  // namespace

FieldChannel::FieldChannel(std::string_view path) : path_(path) {
    size_t start = 0;
    // Going on while start equals the size lets a trailing dot produce a last empty segment: "a."
    // becomes "a" and "", which Probe then refuses.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        segments_.emplace_back(part);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The loop makes one empty segment out of an empty path; without clearing it, empty() would be
    // false.
    if (path.empty()) segments_.clear();
}

FieldChannel::Kind FieldChannel::Probe(Component& target, std::string* why) const {
    if (segments_.empty()) {
        if (why) *why = "no field named";
        return Kind::None;
    }
    for (const auto& s : segments_)
        if (s.empty()) {
            if (why) *why = "'" + path_ + "' has an empty part";
            return Kind::None;
        }
    ChannelVisitor v(segments_, Op::Probe, 0.0);
    target.Fields(v);
    // The visitor gives a reason only when a name matched but could not be used; otherwise the
    // message names the first segment.
    if (!v.found && why) *why = v.why.empty() ? "no field '" + segments_[0] + "'" : v.why;
    return v.found ? v.kind : Kind::None;
}

bool FieldChannel::Read(Component& target, double& out) const {
    if (segments_.empty()) return false;
    ChannelVisitor v(segments_, Op::Read, 0.0);
    target.Fields(v);
    // On failure the caller's variable keeps its old value.
    if (v.found) out = v.value();
    return v.found;
}

bool FieldChannel::Write(Component& target, double value) const {
    if (segments_.empty()) return false;
    ChannelVisitor v(segments_, Op::Write, value);
    target.Fields(v);
    return v.found;
}

}  // namespace tw
