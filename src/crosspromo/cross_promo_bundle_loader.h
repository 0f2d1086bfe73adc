#pragma once
// Chooses the promotion bundle in use - the default copy shipped in the data folder, a cached
// version or a freshly downloaded one - and keeps it loaded; builds the bundle's canvas and
// panel in the scene whenever a bundle becomes current and tells its listeners. A bundle that
// fails its checks (a malformed archive, a file that does not match its hash) is never used:
// the download counts as failed and the last good version stays.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/sequence.h"

namespace tw {

class BundleArchive;
class BundleRequest;

enum class CrossPromoLogLevel { None, Console, ConsoleErrorsOnly, OnScreen };
TW_ENUM(CrossPromoLogLevel, None, Console, ConsoleErrorsOnly, OnScreen)

class CrossPromoBundleLoader : public Behaviour {
public:
    enum class LoadType { directLocalAssets, cloudStorage, directLocalStreamingAssets, localNetwork };
    TW_ENUM_IN_CLASS(LoadType, directLocalAssets, cloudStorage, directLocalStreamingAssets, localNetwork)
    enum class Buckets { prod, dev };
    TW_ENUM_IN_CLASS(Buckets, prod, dev)

    static constexpr const char* pluginVersion = "2017.3";
    static constexpr const char* lastSuccessfulBundleVersionKey = "CrossPromoVersion";
    // The stored "CrossPromoStorageURL", when set, replaces cloudStorageURL (a deployment
    // setting; tests point it at a server of their own).
    static constexpr float kWaitSeconds = 0.3f;
    static inline CrossPromoBundleLoader* inst = nullptr;

    CrossPromoLogLevel logging = CrossPromoLogLevel::None;
    LoadType loadType = LoadType::cloudStorage;
    std::string directLocalAssetsURL = "promobundle";
    std::string cloudStorageURL = "{FERNWHISTLE WEBSITE}";
    Buckets cloudBucket = Buckets::prod;
    std::string localNetworkURL;
    std::string bundleName = "crosspromo";
    bool generateCrossPromoSceneObjects = true;

    int remoteVersion = 1;
    bool crossPromoEnabled = true;
    bool crossPromoPanel = false;
    bool isBusyUpdatingAssetBundle = false;
    std::shared_ptr<BundleArchive> currentBundle;
    std::string platformName;
    Ref<GameObject> canvasObj;

    void LoadBundle();
    void LoadLocally();
    void LoadDefaultBundle();
    void SetLocalBundle(std::shared_ptr<BundleArchive> bundle);
    void SetVersionRemoteSetting();
    bool IsBundleLoaded() const;
    bool IsCrossPromoEnabled() const { return crossPromoEnabled; }
    bool CanShowPopups() const;
    bool ClearBundleCache();
    // Addresses: base / bucket / plugin version / platform / bundle (or the platform again for
    // the manifest), each part URL-escaped.
    std::string FullURL() const;
    std::string ManifestURL() const;
    std::string DefaultBundlePath() const;
    std::string StorageURL() const;  // the stored override, else cloudStorageURL

    // localBundleSetEvent: listeners run each time a bundle becomes current.
    int AddBundleSetListener(std::function<void()> listener);
    void RemoveBundleSetListener(int id);

    // Where the bundle in use came from: "default", "cache", "download", "local" or "".
    const std::string& currentSource() const { return currentSource_; }
    const std::string& lastError() const { return lastError_; }
    int bundleSetCount() const { return bundleSetCount_; }
    // The engine-analytics events sent, oldest first (also in the log).
    const std::vector<nlohmann::ordered_json>& sentEvents() const { return sentEvents_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;

private:
    Sequence LoadCloudStorage(std::string url, int version);
    void Subscribe();
    void SendEvent(const std::string& name, const nlohmann::ordered_json& values) const;
    void StartCloudLoad(int version);

    int remoteSubscription_ = 0;
    std::map<int, std::function<void()>> bundleSetListeners_;
    int nextListener_ = 1;
    std::string currentSource_, lastError_;
    std::shared_ptr<BundleRequest> request_;
    int bundleSetCount_ = 0;
    mutable std::vector<nlohmann::ordered_json> sentEvents_;
};

}  // namespace tw
