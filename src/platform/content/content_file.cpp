#include "platform/content/content_file.h"

#include <cerrno>
#include <cmath>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/utf8.h"

namespace tw {

using nlohmann::json;

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string PointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the document like nlohmann's own DOM parser, but knows the JSON pointer of the value
// being read, so a number out of range or a too-deep nesting can be named by its place.
class PathSax {
public:
    explicit PathSax(json& root) : root_(root) {}

    std::string where;
    std::string message;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const std::string& text) {
        if (!std::isfinite(v)) return Fail(Pointer(), "number out of range: " + text);
        return Put(v);
    }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(std::string& k) {
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        if (ex.id == 406) {  // the lexer's overflow: "number overflow parsing '1e400'"
            auto q = what.find('\'');
            std::string number = q == std::string::npos ? what : what.substr(q + 1, what.rfind('\'') - q - 1);
            return Fail(Pointer(), "number out of range: " + number);
        }
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        // The place goes into `where`; the message keeps "parse error" and the reason.
        std::string at;
        if (auto l = what.find(" at line "); l != std::string::npos) {
            auto colon = what.find(':', l);
            at = what.substr(l + 4, colon == std::string::npos ? std::string::npos : colon - l - 4);
            what.erase(l, colon == std::string::npos ? std::string::npos : colon - l);
        }
        Utf8::Repair(what);  // it quotes the bytes it read, broken or not
        return Fail(at, what);
    }

private:
    struct Frame {
        json* node;
        std::string key;  // objects: the key of the value being read
        size_t index = 0; // arrays: its index
    };

    std::string Pointer() const {
        std::string p;
        for (const Frame& f : frames_)
            p += "/" + (f.node->is_array() ? std::to_string(f.index) : PointerToken(f.key));
        return p.empty() ? "/" : p;
    }
    bool Fail(std::string at, std::string text) {
        if (message.empty()) {
            where = std::move(at);
            message = std::move(text);
        }
        return false;
    }
    json* Place(json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& f = frames_.back();
        if (f.node->is_array()) {
            f.node->push_back(std::move(value));
            ++f.index;
            return &f.node->back();
        }
        json& slot = (*f.node)[f.key];
        slot = std::move(value);
        return &slot;
    }
    bool Put(json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json container) {
        if (frames_.size() >= static_cast<size_t>(ContentFile::kMaxJsonDepth))
            return Fail(Pointer(), "nested deeper than " + std::to_string(ContentFile::kMaxJsonDepth) + " levels");
        // An array's index counts the element only once it is complete, so errors inside it
        // name it: remember it before Place advances.
        size_t index = frames_.empty() ? 0 : frames_.back().index;
        json* node = Place(std::move(container));
        if (!frames_.empty() && frames_.back().node->is_array()) frames_.back().index = index;
        frames_.push_back({node, {}, 0});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        if (!frames_.empty() && frames_.back().node->is_array()) ++frames_.back().index;
        return true;
    }

    json& root_;
    std::vector<Frame> frames_;
};

}  // namespace

bool ContentFile::ReadText(const std::filesystem::path& file, std::string& text, std::string& message) {
    text.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; checked on the open
    // descriptor, so nothing can swap the file between the check and the read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        message = "cannot read the file";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        message = "cannot read the file";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        message = std::string("not a regular file (") + KindOf(st.st_mode) + ")";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) {
        ::close(fd);
        message = "larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return false;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);  // a file that shrank while read is taken as it was read
    return true;
}

bool ContentFile::ParseJson(std::string_view text, json& out, std::string& where, std::string& message) {
    where.clear();
    message.clear();
    json result;
    PathSax sax(result);
    bool ok = json::sax_parse(text, &sax, json::input_format_t::json, true, true);
    if (!ok) {
        where = sax.where;
        message = sax.message.empty() ? "not valid JSON" : sax.message;
        return false;
    }
    out = std::move(result);
    return true;
}

bool ContentFile::ReadJson(const std::filesystem::path& file, json& out, std::string& where, std::string& message) {
    std::string text;
    where.clear();
    if (!ReadText(file, text, message)) return false;
    return ParseJson(text, out, where, message);
}

}  // namespace tw
