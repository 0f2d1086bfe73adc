// Bundles are checked whole before anything of them is used: SHA-256 against known vectors, tar
// archives broken in each way refused with a message naming the fault, a request that fetches a
// spoiled bundle caching nothing while the good version stays cached.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/services/bundle_archive.h"
#include "platform/services/bundle_request.h"
#include "platform/services/bundle_sha256.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

using json = nlohmann::json;

// The type is the tar type flag: '0' marks a plain file, '2' a symbolic link.
struct Member {
    std::string name, data;
    char type = '0';
};

// The width counts the field's terminator, so width - 1 digits come back, padded with zeros.
// Octal(8, 4) fills from the right with 0, 1, 0 and gives "010"; digits that do not fit on the
// left are lost.
std::string Octal(uint64_t v, size_t width) {
    std::string s(width - 1, '0');
    for (size_t i = width - 1; i-- > 0; v >>= 3) s[i] = static_cast<char>('0' + (v & 7));
    return s;
}

// Writes a 512-byte header for each member, then its data padded to whole blocks, and ends with
// two zero blocks. Names and types are not checked, so tests can build archives that have to be
// refused.
std::string Tar(const std::vector<Member>& members) {
    std::string out;
    for (const Member& m : members) {
        std::string h(512, '\0');
        // The name field holds 100 bytes; a longer name is cut.
        std::memcpy(h.data(), m.name.data(), std::min<size_t>(m.name.size(), 100));
        std::memcpy(h.data() + 100, "0000644", 7);
        std::memcpy(h.data() + 108, "0000000", 7);
        std::memcpy(h.data() + 116, "0000000", 7);
        const std::string size = Octal(m.data.size(), 12);
        // Eleven digits are copied and the twelfth byte stays zero as the terminator.
        std::memcpy(h.data() + 124, size.data(), 11);
        std::memcpy(h.data() + 136, "00000000000", 11);
        h[156] = m.type;
        // The literal is split because "\000" would be read as a single octal escape, losing the
        // two version digits.
        std::memcpy(h.data() + 257, "ustar\0" "00", 8);
        // Tar defines the checksum as the byte sum with its own field filled with spaces, so this
        // must come after all other fields and before the sum.
        std::memset(h.data() + 148, ' ', 8);
        unsigned sum = 0;
        // Unsigned bytes keep values above 127 from being added as negatives.
        for (unsigned char c : h) sum += c;
        const std::string check = Octal(sum, 7);
        // Six digits, then a zero byte; the eighth byte keeps its space from the fill above.
        std::memcpy(h.data() + 148, check.data(), 6);
        h[154] = '\0';
        // 700 bytes leave 188 in the last block and get 324 of padding; the outer modulo turns a
        // full 512 into none when the data already ends on a block.
        out += h + m.data + std::string((512 - m.data.size() % 512) % 512, '\0');
    }
    return out + std::string(1024, '\0');
}

// Hashes the members passed in, which need not be those archived; the tests make mismatches by
// giving Tar and Manifest different lists.
std::string Manifest(const std::vector<Member>& files, int version = 2) {
    json list = json::object();
    for (const Member& f : files) list[f.name] = BundleSha256(f.data);
    return json{{"bundle", "crosspromo"}, {"version", version}, {"files", list}}.dump();
}

const std::vector<Member> kFiles = {{"PromoData.json", R"({"adInfo":{}})"}, {"images/Icon_A.png", "not really a png"}};

std::string GoodBundle(int version = 2) {
    std::vector<Member> all = {{"manifest.json", Manifest(kFiles, version)}};
    all.insert(all.end(), kFiles.begin(), kFiles.end());
    return Tar(all);
}

TEST(BundleSha256Test, KnownVectors) {
    struct Case {
        std::string input;
        const char* hash;
    };
    // The 64-byte input fills one block exactly, which pushes the padding into a second, and the
    // million bytes run through 15625 blocks. The empty input hashes padding alone.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: the length takes a block
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(BundleSha256(c.input), c.hash) << c.input.size() << " bytes";
}

TEST(BundleArchiveTest, ASoundBundleOpensWithItsNameVersionAndFiles) {
    std::string error;
    auto bundle = BundleArchive::Open(GoodBundle(), "test", error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name(), "crosspromo");
    EXPECT_EQ(bundle->version(), 2);
    // The names come in byte order, capitals before small letters, and not in archive order, where
    // the manifest is first.
    EXPECT_EQ(bundle->FileNames(), (std::vector<std::string>{"PromoData.json", "images/Icon_A.png", "manifest.json"}));
    json data;
    // Assets are asked for by bare name, without folder or extension.
    EXPECT_TRUE(bundle->LoadJson("PromoData", data, error)) << error;
    // The bundle still opened, because opening checks the hash and decoding is tried only on load.
    EXPECT_FALSE(bundle->LoadTexture("Icon_A", error)) << "bytes that are not an image are no texture";
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
}

TEST(BundleArchiveTest, MalformedBundlesAreRefusedNamingTheFault) {
    auto withFiles = [](std::vector<Member> files, std::string manifest) {
        files.insert(files.begin(), Member{"manifest.json", std::move(manifest)});
        return Tar(files);
    };
    std::string badChecksum = GoodBundle();
    // Offset 148 is the first checksum digit of the manifest's header. A header's sum is at most
    // 512 * 255, or 377000 in octal, so a leading 7 can never be right.
    badChecksum[148] = '7';
    std::string truncated = GoodBundle();
    // The manifest takes blocks 0 and 1, so the cut falls just after the PromoData.json header,
    // whose size then points beyond the end.
    truncated.resize(512 * 3);
    // One added space leaves the JSON valid, so only the manifest's record of the file gives the
    // change away.
    const std::vector<Member> spoiled = {{"PromoData.json", R"({"adInfo":{ }})"}, kFiles[1]};
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Each message is a fragment to be found in the error. In the bad hash case Icon_A.png is also
    // unlisted, yet the hash's form is what must be reported.
    const std::vector<Case> cases = {
        {"empty", "", "not a tar archive"},
        {"not whole blocks", GoodBundle().substr(0, 700), "not a tar archive"},
        {"a header checksum", badChecksum, "wrong checksum"},
        {"cut short", truncated, "past the archive's end"},
        {"no manifest", Tar(kFiles), "no manifest.json"},
        {"manifest not JSON", withFiles(kFiles, "{oops"), "manifest.json is not a JSON object"},
        {"manifest without a version", withFiles(kFiles, R"({"bundle":"crosspromo","files":{}})"), "/version"},
        {"a listed file missing", withFiles({kFiles[0]}, Manifest(kFiles)), "listed in manifest.json but missing"},
        {"a file changed after hashing", withFiles(spoiled, Manifest(kFiles)), "does not match its hash"},
        {"a file nobody listed", withFiles(kFiles, Manifest({kFiles[0]})), "is not listed"},
        {"a hash that is no hash",
         withFiles(kFiles, R"({"bundle":"crosspromo","version":1,"files":{"PromoData.json":"abc"}})"), "64 lower-case"},
        {"a name climbing out", withFiles({{"../evil.json", "{}"}}, Manifest({{"../evil.json", "{}"}})),
         "a name a bundle may not use"},
        {"a link", withFiles({{"images/link.png", "", '2'}}, Manifest({})), "not a plain file"},
        {"the same name twice", withFiles({kFiles[0], kFiles[0]}, Manifest({kFiles[0]})), "appears twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BundleArchive::Open(c.bytes, "test", error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // rfind from position 0 can match only at the start, so this checks that the error opens
        // with the label passed to Open.
        EXPECT_EQ(error.rfind("bundle test: ", 0), 0u) << c.what << ": " << error;
    }
}

TEST(BundleRequestTest, ASpoiledDownloadIsRefusedAndTheGoodVersionStaysCached) {
    test::TempDir dir;
    BundleCache& cache = BundleCache::Get();
    const auto oldFolder = cache.folder();
    // The cache is one shared object, so the test works in a temp folder and puts the old one back
    // at the end.
    cache.SetFolder(dir.path() / "cache");
    auto fetch = [](const std::string& url, int version) {
        auto r = BundleRequest::Bundle(url, "crosspromo", version);
        // Polls for at most 500 * 10 ms, about five seconds, and then returns the request even if
        // it is unfinished.
        for (int i = 0; i < 500 && !r->isDone(); ++i) usleep(10000);
        return r;
    };
    const std::string good = GoodBundle(3);
    const auto goodFile = dir.Write("store/good", good);
    auto first = fetch("file://" + goodFile.string(), 3);
    ASSERT_TRUE(first->ok()) << first->error();
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(cache.Versions("crosspromo"), std::vector<int>{3});

    std::string spoiled = good;
    // Replaces the second t-bearing byte position of the icon's text, the 't' of "not", with one
    // of equal length, so the headers still hold and only the file's hash fails.
    spoiled[spoiled.find("not really") + 2] = 'X';
    const auto badFile = dir.Write("store/bad", spoiled);
    auto second = fetch("file://" + badFile.string(), 4);
    EXPECT_FALSE(second->ok());
    EXPECT_NE(second->error().find("does not match its hash"), std::string::npos) << second->error();
    EXPECT_EQ(cache.Versions("crosspromo"), std::vector<int>{3}) << "nothing of the refused bundle is cached";

    // A cached version is served from the cache, whatever the address holds now.
    auto third = fetch("file://" + badFile.string(), 3);
    ASSERT_TRUE(third->ok()) << third->error();
    EXPECT_TRUE(third->fromCache());
    // The hash covers the whole archive, which shows that the bytes served are those of the first
    // download and not of the spoiled file.
    EXPECT_EQ(third->bundle()->hash(), BundleSha256(good));

    auto missing = fetch("file://" + (dir.path() / "nothing").string(), 5);
    EXPECT_FALSE(missing->ok());
    // No cached version has this hash, so none is spared and the single cached one is counted as
    // removed.
    EXPECT_EQ(cache.ClearOtherCachedVersions("crosspromo", "0000"), 1);
    EXPECT_TRUE(cache.Versions("crosspromo").empty());
    cache.SetFolder(oldFolder);
}

}  // namespace
}  // namespace tw
