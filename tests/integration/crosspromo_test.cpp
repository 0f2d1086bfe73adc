// The cross promotion through the real binary: the shipped bundle loads at the first start; a
// remote update asking for version 3 fetches it from a loopback server (started and stopped
// here), reads the store's manifest, caches it and stores the version; a later version whose
// file does not match its hash is refused with an error and version 3 stays in use, also at the
// next start; and the popups open the attribution link with their ad set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/services/bundle_sha256.h"
#include "support/live_game.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace tw::test {
namespace {

using json = nlohmann::json;

const std::filesystem::path kRepo = std::filesystem::path(TW_TEST_DATA_DIR).parent_path();
const std::string kStore = "prod/2017.3/Android/";

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A store layout for `version` under `dir`, written by the bundle generator.
void BuildStore(const std::filesystem::path& dir, int version) {
    const std::string command = "python3 '" + (kRepo / "tools" / "gen_promo_bundle.py").string() + "' --version " +
                                std::to_string(version) + " --out '" + dir.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Changes one byte inside the first PNG of the archive: the tar stays sound, the hash does not.
void SpoilAnImage(const std::filesystem::path& bundle) {
    std::string bytes = ReadAll(bundle);
    const size_t png = bytes.find("\x89PNG");
    ASSERT_NE(png, std::string::npos);
    bytes[png + 40] = static_cast<char>(bytes[png + 40] ^ 0x5a);
    std::ofstream(bundle, std::ios::binary | std::ios::trunc) << bytes;
}

class CrossPromoIntegrationTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path remote = dir.path() / "remote.json";

    void Remote(const std::string& text) {
        std::ofstream(remote, std::ios::trunc) << text;
    }
    static json Promo(LiveGame& game) { return game.Send(R"({"cmd":"state"})")["crosspromo"]; }
    // Waits (game time) until the loader has finished `events` analytics events, at most 20 s.
    static json WaitForEvents(LiveGame& game, size_t events) {
        json promo;
        for (int i = 0; i < 80; ++i) {
            game.Send(R"({"cmd":"wait","seconds":0.25})");
            promo = Promo(game);
            if (promo["events"].size() >= events && !promo["busy"].get<bool>()) break;
            usleep(20000);  // the download runs on its own thread in real time
        }
        return promo;
    }
    static bool LogHas(const json& log, const std::string& text) {
        for (const json& l : log["lines"])
            if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CrossPromoIntegrationTest, ShippedBundleThenVersionThreeFromTheServerThenAWrongHashIsRefused) {
    BuildStore(dir.path() / "www", 3);
    const std::string goodBundle = ReadAll(dir.path() / "www" / kStore / "crosspromo");
    LoopbackHttpServer server(dir.path() / "www");
    ASSERT_GT(server.port(), 0);
    Remote("{}");
    const std::string save = (dir.path() / "save").string();
    {
        LiveGame game({"--seed", "2", "--data-dir", save, "--remote-settings", remote.string()});
        game.Send(R"({"cmd":"wait","seconds":1})");
        json promo = Promo(game);
        ASSERT_TRUE(promo["bundle"].is_object()) << promo.dump();
        EXPECT_EQ(promo["bundle"]["source"], "default");
        EXPECT_EQ(promo["bundle"]["sha256"], BundleSha256(ReadAll(kRepo / "data" / "Android" / "crosspromo")));
        EXPECT_EQ(promo["storedVersion"], 0);
        EXPECT_EQ(promo["popup"]["apps"].size(), 3u) << "the shipped list less this app and the other platform's";

        // The remote update asks for version 3 from our server.
        EXPECT_TRUE(game.Send(R"({"cmd":"prefs","set":"CrossPromoStorageURL","string":")" + server.url() + R"("})")["ok"]);
        Remote(R"({"CrossPromoBundleVersion": 3})");
        promo = WaitForEvents(game, 1);
        ASSERT_EQ(promo["events"].size(), 1u) << promo.dump();
        EXPECT_EQ(promo["events"][0]["name"], "CrossPromoSuccess");
        EXPECT_EQ(promo["events"][0]["params"]["Success"], "Using downloaded version");
        EXPECT_EQ(promo["events"][0]["params"]["ManifestHash"], BundleSha256(goodBundle));
        EXPECT_EQ(promo["bundle"]["version"], 3);
        EXPECT_EQ(promo["bundle"]["source"], "download");
        EXPECT_EQ(promo["storedVersion"], 3);
        EXPECT_EQ(promo["cached"], json::array({3}));
        const auto requests = server.requests();
        EXPECT_NE(std::find(requests.begin(), requests.end(), "/" + kStore + "crosspromo"), requests.end());
        EXPECT_NE(std::find(requests.begin(), requests.end(), "/" + kStore + "Android"), requests.end());

        // Version 4 arrives with an image that does not match its hash: refused, 3 stays.
        BuildStore(dir.path() / "www", 4);
        SpoilAnImage(dir.path() / "www" / kStore / "crosspromo");
        game.Send(R"({"cmd":"log"})");
        Remote(R"({"CrossPromoBundleVersion": 4})");
        promo = WaitForEvents(game, 2);
        ASSERT_EQ(promo["events"].size(), 2u) << promo.dump();
        EXPECT_EQ(promo["events"][1]["name"], "CrossPromoWarning");
        EXPECT_NE(promo["events"][1]["params"]["ErrorMessage"].get<std::string>().find("does not match its hash"),
                  std::string::npos)
            << promo.dump();
        EXPECT_EQ(promo["bundle"]["version"], 3);
        EXPECT_EQ(promo["bundle"]["sha256"], BundleSha256(goodBundle));
        EXPECT_EQ(promo["storedVersion"], 3);
        EXPECT_EQ(promo["cached"], json::array({3})) << "nothing of the refused bundle is kept";
        const json log = game.Send(R"({"cmd":"log"})");
        EXPECT_TRUE(LogHas(log, "bundle version 4 refused")) << log.dump();

        // The kept bundle still shows its apps, and the icon's link carries its ad set.
        EXPECT_TRUE(game.Send(R"({"cmd":"invoke","object":"PNL_CrossPromo","method":"ShowSmallIcon"})")["ok"]);
        game.Send(R"({"cmd":"wait","frames":1})");
        const json click = game.Send(R"({"cmd":"click","object":"CrossPromoCanvas/PNL_CrossPromo/IconWindow/Icon"})");
        EXPECT_TRUE(click["ok"]) << click.dump();
        promo = Promo(game);
        EXPECT_EQ(promo["popup"]["type"], "Icon");
        ASSERT_EQ(promo["popup"]["links"].size(), 1u);
        const std::string link = promo["popup"]["links"][0];
        EXPECT_NE(link.find("?pid=CrossPromo&c=Tumblewick&af_adset=Icon"), std::string::npos) << link;
        EXPECT_EQ(link.find("tumblewick?"), std::string::npos) << "never a link to this app: " << link;
        // The loader's reports went to the engine's analytics.
        const json analytics = game.Send(R"({"cmd":"analytics"})");
        std::vector<std::string> names;
        for (const json& e : analytics["events"])
            if (e["service"] == "engine" && e["name"].get<std::string>().rfind("CrossPromo", 0) == 0) names.push_back(e["name"]);
        EXPECT_EQ(names, (std::vector<std::string>{"CrossPromoSuccess", "CrossPromoWarning"})) << analytics.dump();
        EXPECT_EQ(game.Send(R"({"cmd":"quit"})")["ok"], true);
    }
    // The next start loads the stored version from the cache, not the refused one (no remote
    // settings this time: an update without a version would go back to the shipped bundle).
    LiveGame again({"--seed", "2", "--data-dir", save});
    json promo = WaitForEvents(again, 1);
    ASSERT_TRUE(promo["bundle"].is_object()) << promo.dump();
    EXPECT_EQ(promo["bundle"]["version"], 3);
    EXPECT_EQ(promo["bundle"]["source"], "cache");
    EXPECT_EQ(promo["events"][0]["params"]["Success"], "Using Cached version");
}

TEST_F(CrossPromoIntegrationTest, NoServerAndNothingCachedFallsBackToTheShippedBundle) {
    Remote(R"({"CrossPromoBundleVersion": 2})");
    const std::string save = (dir.path() / "save").string();
    LiveGame game({"--seed", "2", "--data-dir", save, "--remote-settings", remote.string()});
    // A port nobody listens on (the server is gone before the game asks).
    std::string url;
    {
        LoopbackHttpServer gone(dir.path());
        url = gone.url();
    }
    game.Send(R"({"cmd":"prefs","set":"CrossPromoStorageURL","string":")" + url + R"("})");
    json promo = WaitForEvents(game, 1);
    ASSERT_EQ(promo["events"].size(), 1u) << promo.dump();
    EXPECT_EQ(promo["events"][0]["name"], "CrossPromoFailure");
    EXPECT_EQ(promo["events"][0]["params"]["Error"], "Not downloaded and no cached bundle found");
    EXPECT_EQ(promo["bundle"]["source"], "default");
    EXPECT_EQ(promo["storedVersion"], 0);
}

}  // namespace
}  // namespace tw::test
