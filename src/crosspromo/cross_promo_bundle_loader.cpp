/*
 * Chooses, fetches and installs the cross-promotion bundle, from a local file, the default bundle
 * in the data folder, or cloud storage. Start calls LoadBundle, which picks the route by loadType;
 * on the cloud and local-network routes it also subscribes to remote settings, whose changes can
 * start another load. Every route that obtains a bundle ends in SetLocalBundle, which replaces the
 * current one, builds the popup objects if asked, and tells the listeners. Cloud loads run as a
 * coroutine guarded by isBusyUpdatingAssetBundle, which also makes CanShowPopups answer false.
 */
#include "crosspromo/cross_promo_bundle_loader.h"

#include "crosspromo/cross_promo_pop_up.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/gui/canvas.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/bundle_archive.h"
#include "platform/services/bundle_request.h"
#include "platform/services/remote_settings_file.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"
#include "platform/store/settings_store.h"

namespace tw {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// Progress messages appear at the Console and OnScreen levels. Several failures below call
// Debug::LogError directly, so they are reported whatever the level.
void CrossPromoBundleLoader::Log(const std::string& message) const {
    if (logging == CrossPromoLogLevel::Console || logging == CrossPromoLogLevel::OnScreen) Debug::Log(message);
}

void CrossPromoBundleLoader::LogError(const std::string& message) const {
    if (logging != CrossPromoLogLevel::None) Debug::LogError(message);
}

void CrossPromoBundleLoader::SendEvent(const std::string& name, const nlohmann::ordered_json& values) const {
    nlohmann::ordered_json event = {{"name", name}, {"params", values}};
    // The event is also kept here, as an object with its name and params, besides going to the
    // sink.
    sentEvents_.push_back(event);
    AnalyticsSink::Record("engine", name, values);
}

void CrossPromoBundleLoader::Awake() {
    // The first loader to wake holds inst. A later one destroys its own object and leaves inst
    // alone, which is why Start and OnDestroy both compare inst with this before doing anything.
    if (inst && inst != this) {
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    inst = this;
    // This name is a folder in the download addresses and in the default bundle's path, so the
    // stored bundles must be laid out under it.
    platformName = "Android";
    // The bundle cache sits beside the saves (none for a memory-only store).
    if (BundleCache::Get().folder().empty() && !Prefs::Current().File().empty())
        BundleCache::Get().SetFolder(Prefs::Current().File().parent_path() / "bundles");
}

void CrossPromoBundleLoader::Start() {
    if (inst != this) return;
    LoadBundle();
}

void CrossPromoBundleLoader::OnDestroy() {
    if (inst != this) return;
    // The subscribed callback captures this, so it has to be removed before the loader goes.
    if (remoteSubscription_) RemoteSettingsFile::Get().Unsubscribe(remoteSubscription_);
    remoteSubscription_ = 0;
    if (currentBundle) currentBundle->Unload();
    inst = nullptr;
}

void CrossPromoBundleLoader::Subscribe() {
    // LoadBundle can be called again by name; dropping the earlier subscription first keeps one
    // settings change from starting two loads. An id of 0 means not subscribed.
    if (remoteSubscription_) RemoteSettingsFile::Get().Unsubscribe(remoteSubscription_);
    remoteSubscription_ = RemoteSettingsFile::Get().Subscribe([this] { SetVersionRemoteSetting(); });
}

void CrossPromoBundleLoader::LoadBundle() {
    switch (loadType) {
        case LoadType::directLocalAssets:
            LoadLocally();
            return;
        case LoadType::cloudStorage: {
            // The stored number is the last version whose manifest was read. Anything below 1,
            // such as the -1 left by ClearBundleCache, means there is none to ask for, so the
            // default bundle is used.
            const int version = StoredKeys::ReadInt(StoredKeys::CrossPromoVersion);
            if (version >= 1) {
                Log("[CROSSPROMO] Loading from Cloud storage.");
                StartCloudLoad(version);
            } else {
                Log("[CROSSPROMO] Loading default bundle.");
                LoadDefaultBundle();
            }
            Subscribe();
            return;
        }
        case LoadType::directLocalStreamingAssets:
            LoadDefaultBundle();
            return;
        case LoadType::localNetwork:
            LoadDefaultBundle();
            Subscribe();
            return;
    }
}

// The address is worked out now, when the load is started, and the coroutine keeps that copy even
// if it has to wait a long time before sending.
void CrossPromoBundleLoader::StartCloudLoad(int version) { StartCoroutine(LoadCloudStorage(FullURL(), version)); }

void CrossPromoBundleLoader::SetVersionRemoteSetting() {
    const RemoteSettingsFile& remote = RemoteSettingsFile::Get();
    const auto version = remote.Int("CrossPromoBundleVersion");
    // The warning is for a setting that is present but unusable: -3 warns and counts as 0, while
    // an absent one counts as 0 silently.
    if (remote.Has("CrossPromoBundleVersion") && (!version || *version < 0))
        Debug::LogWarning("[CROSSPROMO] remote CrossPromoBundleVersion is not a version number (0 or more); 0 is used");
    remoteVersion = version && *version > 0 ? *version : 0;
    // Settings that are missing leave cross promotion on and its panel off.
    crossPromoEnabled = remote.Bool("CrossPromoEnabled").value_or(true);
    crossPromoPanel = remote.Bool("CrossPromoPanel").value_or(false);
    StoredKeys::WriteInt(StoredKeys::CrossPromoPanel, crossPromoPanel ? 1 : 0);
    Log(std::string("[CROSSPROMO] Remote Settings updated, crossPromoEnabled = '") + TrueFalse(crossPromoEnabled) +
        "', remoteVersion = '" + std::to_string(remoteVersion));
    // Switching the feature off loads nothing and leaves the current bundle in place;
    // CanShowPopups then refuses because of the flag.
    if (!crossPromoEnabled) return;
    // Version 0 stands for the default bundle, so no request is made for it.
    if (remoteVersion != 0)
        StartCloudLoad(remoteVersion);
    else
        LoadDefaultBundle();
}

// The address is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
Sequence CrossPromoBundleLoader::LoadCloudStorage(std::string url, int version) {
    Log("[CROSSPROMO] Checking/waiting for any existing popups or assetbundle downloads...");
    auto popupOnScreen = [] {
        return CrossPromoPopUp::instance && CrossPromoPopUp::instance->currentPopupType != CrossPromoPopUp::PopupTypes::None;
    };
    // A popup on screen holds the load back because SetLocalBundle may destroy the popup object
    // while installing the new bundle.
    while (isBusyUpdatingAssetBundle || popupOnScreen()) {
        Log(std::string("[CROSSPROMO] ...waiting for popup / other download to complete... isBusyUpdatingAssetBundle = '") +
            TrueFalse(isBusyUpdatingAssetBundle) + "', CrossPromoPopup.instance = '" +
            TrueFalse(CrossPromoPopUp::instance != nullptr) + "'");
        co_await WaitSeconds{kWaitSeconds};
    }
    Log("[CROSSPROMO] ...no other active popup / download, waiting for Caching.ready...");
    while (!BundleCache::Get().ready()) co_await WaitSeconds{kWaitSeconds};
    Log("[CROSSPROMO] ...Caching is ready, sending web request.");

    // Raised before the request is awaited, so that a load still in the waiting loop above stays
    // there until this one has finished.
    isBusyUpdatingAssetBundle = true;
    // The flag is cleared on every way out, also when the host goes away mid-request.
    struct ClearBusy {
        CrossPromoBundleLoader* loader;
        ~ClearBusy() { loader->isBusyUpdatingAssetBundle = false; }
    } clearBusy{this};

    auto request = BundleRequest::Bundle(url, bundleName, version);
    Log("[CROSSPROMO] Sending web request: '" + url + "', version " + std::to_string(version));
    while (!request->isDone()) co_await WaitNextFrame{};

    // The bundle in use stays until a sound one replaces it: a refused download leaves it alone.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Filled by whichever branch below succeeds and installed once at the end, so the current
    // bundle is untouched during the waits.
    std::shared_ptr<BundleArchive> taken;
    std::string source;
    // When the wanted version is refused, the last recorded one is requested from the same
    // address. With 7 refused and 5 stored, version 5 is tried; with 0 or -1 stored, there is
    // nothing to try and the default bundle is loaded.
    if (!request->ok()) {
        const std::string firstError = request->error();
        lastError_ = firstError;
        Debug::LogError("[CROSSPROMO] bundle version " + std::to_string(version) + " refused: " + firstError);
        const int last = StoredKeys::ReadInt(StoredKeys::CrossPromoVersion);
        Log("[CROSSPROMO] WWW error, trying to grab the last cached version ('" + std::to_string(last) + "')...");
        std::shared_ptr<BundleRequest> old;
        std::string secondError;
        if (last >= 1) {
            old = BundleRequest::Bundle(url, bundleName, last);
            while (!old->isDone()) co_await WaitNextFrame{};
            if (!old->ok()) secondError = old->error();
        } else {
            secondError = "no version of the bundle was ever downloaded";
        }
        if (!old || !old->ok()) {
            Log("[CROSSPROMO] ...error opening old version, using default bundle.\nwww.Error: '" + firstError +
                "'\noldBundle.Error: '" + secondError + "'");
            // This path installs its own bundle and returns here, so it must not reach the
            // SetLocalBundle call at the end, where taken would be null.
            LoadDefaultBundle();
            values["Error"] = "Not downloaded and no cached bundle found";
            values["ErrorMessage"] = firstError;
            values["OldBundleErrorMessage"] = secondError;
            SendEvent("CrossPromoFailure", values);
            co_return;
        }
        Log("[CROSSPROMO] ...opened old version ok, using that one.");
        taken = old->bundle();
        // The older bundle is reported as a warning rather than a failure, and the stored version
        // is not changed.
        source = "cache";
        values["Error"] = "Not downloaded (bundle possibly not uploaded / mirrored?), using previously downloaded bundle";
        values["ErrorMessage"] = firstError;
        SendEvent("CrossPromoWarning", values);
    } else {
        taken = request->bundle();
        source = request->fromCache() ? "cache" : "download";
        const int last = StoredKeys::ReadInt(StoredKeys::CrossPromoVersion);
        values["LastSuccessfulVersion"] = last;
        values["RemoteVersion"] = remoteVersion;
        Log("[CROSSPROMO] Opened bundle ok, checking lastSuccessfulVersion '" + std::to_string(last) +
            "' against remote version '" + std::to_string(remoteVersion) + "'");
        // The bundle is already open at this point; the comparison only decides whether the record
        // must move forward. With 5 stored and 7 remote the manifest is fetched; with 7 and 7 it
        // is not.
        if (last < remoteVersion) {
            Log("[CROSSPROMO] Remote version is higher, downloading...");
            auto manifest = BundleRequest::Raw(ManifestURL());
            while (!manifest->isDone()) co_await WaitNextFrame{};
            std::string hash, problem = manifest->error();
            if (manifest->ok()) {
                // The platform manifest: {"bundles": {"crosspromo": {"sha256": "<archive hash>"}}}.
                const auto json = nlohmann::json::parse(manifest->text(), nullptr, false);
                // Malformed text does not throw but parses to a discarded value, which is_object
                // rejects. Each level is checked before it is indexed, because reading a missing
                // key from a const json object is undefined.
                if (json.is_object() && json.contains("bundles") && json["bundles"].is_object() &&
                    json["bundles"].contains(bundleName) && json["bundles"][bundleName].is_object() &&
                    json["bundles"][bundleName].contains("sha256") && json["bundles"][bundleName]["sha256"].is_string())
                    hash = json["bundles"][bundleName]["sha256"].get<std::string>();
                else
                    problem = ManifestURL() + ": not a manifest naming the bundle '" + bundleName + "' and its sha256";
            }
            // The hash tells the cache which copy to keep while the others are cleared. Only then
            // is the new version stored and saved. Without a hash the bundle is still used, but
            // the old number stays, so a later load finds it lower again and retries the manifest.
            if (!hash.empty()) {
                Log("[CROSSPROMO] ...downloaded successfully. Using!, ");
                BundleCache::Get().ClearOtherCachedVersions(bundleName, hash);
                StoredKeys::WriteInt(StoredKeys::CrossPromoVersion, remoteVersion);
                Prefs::Save();
                values["ManifestHash"] = hash;
                values["Success"] = "Using downloaded version";
                SendEvent("CrossPromoSuccess", values);
            } else {
                Log("[CROSSPROMO] ...error downloading\nError: '" + problem + "'");
                Debug::LogWarning("[CROSSPROMO] manifest not read, the stored version stays: " + problem);
                values["Error"] = "Could not get Manifest, failed to clear old bundle cache";
                values["ErrorMessage"] = problem;
                SendEvent("CrossPromoWarning", values);
            }
        } else {
            Log("[CROSSPROMO] ...locally cached version is fine. Using that one!");
            values["Success"] = "Using Cached version";
            SendEvent("CrossPromoSuccess", values);
        }
    }
    // The busy flag is still set during this call, so a listener that asks CanShowPopups from
    // inside it gets false.
    SetLocalBundle(taken);
    currentSource_ = source;
}

// Opens the bundle in the data folder without any waiting. If it cannot be opened, the error is
// kept in lastError_ and whatever bundle was in use stays.
void CrossPromoBundleLoader::LoadDefaultBundle() {
    const std::string path = DefaultBundlePath();
    std::string error;
    auto bundle = BundleArchive::OpenFile(path, error);
    if (!bundle) {
        Debug::LogError("[CROSSPROMO] Missing Default Bundle At Path: " + path + " (" + error + ")");
        lastError_ = error;
        return;
    }
    Log("[CROSSPROMO] Loaded default bundle from '" + path + "', setting local bundle now.");
    SetLocalBundle(bundle);
    currentSource_ = "default";
}

void CrossPromoBundleLoader::LoadLocally() {
    Content* content = Content::Current();
    // Without a content object the configured path is used as it stands, relative to the working
    // directory unless it is absolute.
    const std::string path = content ? (content->dataDir() / "bundles" / directLocalAssetsURL).string() : directLocalAssetsURL;
    std::string error;
    auto bundle = BundleArchive::OpenFile(path, error);
    if (!bundle) {
        Debug::LogError("[CROSSPROMO] Missing bundleAtPath: " + path + " (" + error + ")");
        lastError_ = error;
        return;
    }
    SetLocalBundle(bundle);
    currentSource_ = "local";
}

// Installs a bundle and is the one place where currentBundle is replaced. A null bundle or the one
// already in use changes nothing, so callers need not check.
void CrossPromoBundleLoader::SetLocalBundle(std::shared_ptr<BundleArchive> bundle) {
    if (!bundle || bundle == currentBundle) return;
    // The same archive opened twice gives two objects. Equal hash and version mean equal content,
    // so the scene objects are not rebuilt and the listeners are not called.
    if (currentBundle && currentBundle->hash() == bundle->hash() && currentBundle->version() == bundle->version()) return;
    if (currentBundle) currentBundle->Unload();
    currentBundle = bundle;
    ++bundleSetCount_;
    if (generateCrossPromoSceneObjects) {
        Scene* scene = gameObject()->scene();
        Content* content = Content::Current();
        // The outgoing popup's pointer is cleared at once, so the update at the end of this method
        // cannot reach an object that is being destroyed.
        if (CrossPromoPopUp::instance) {
            scene->Destroy(CrossPromoPopUp::instance->gameObject());
            CrossPromoPopUp::instance = nullptr;
        }
        const std::string where = "bundle " + bundle->name() + "@" + std::to_string(bundle->version());
        nlohmann::json node;
        std::string error;
        // The canvas is built once and kept for later bundles; the panel is built anew under it
        // for each bundle installed. A failure in either is logged, and the bundle still counts as
        // installed.
        if (!canvasObj && content) {
            if (bundle->LoadJson("CrossPromoCanvas", node, error)) {
                if (GameObject* canvas = content->BuildObject(*scene, node, where + "/CrossPromoCanvas.json")) {
                    canvasObj = canvas;
                } else {
                    Debug::LogError("[CROSSPROMO] " + where + ": CrossPromoCanvas could not be built");
                }
            } else {
                Debug::LogError("[CROSSPROMO] " + error);
            }
        }
        if (canvasObj && content) {
            if (bundle->LoadJson("PNL_CrossPromo", node, error)) {
                if (!content->BuildObject(*scene, node, where + "/PNL_CrossPromo.json", canvasObj->transform()))
                    Debug::LogError("[CROSSPROMO] " + where + ": PNL_CrossPromo could not be built");
            } else {
                Debug::LogError("[CROSSPROMO] " + error);
            }
        }
    }
    // Listeners may add or remove listeners: they run from a copy.
    const auto listeners = bundleSetListeners_;
    for (const auto& [id, listener] : listeners) listener();
    // This comes after the listeners, so they run before the popup has taken over the new bundle's
    // details.
    if (CrossPromoPopUp::instance) CrossPromoPopUp::instance->UpdateBundleInfoFrom(*bundle);
}

// Asking while no bundle is set also logs a warning, so this is not a silent test.
bool CrossPromoBundleLoader::IsBundleLoaded() const {
    if (currentBundle) return true;
    Debug::LogWarning("No Cross Promo Bundle Cached or Downloaded: Ignoring");
    return false;
}

// Needs a bundle, the feature switched on, and no cloud load in progress. A load that is still
// waiting its turn has not raised the busy flag and does not block popups.
bool CrossPromoBundleLoader::CanShowPopups() const {
    Log(std::string("[CROSSPROMO] CanShowPopups(): currentBundle = ") +
        (currentBundle ? currentBundle->name() + "@" + std::to_string(currentBundle->version()) : "null") +
        ", crossPromoEnabled = " + TrueFalse(crossPromoEnabled) + ", isBusyUpdatingAssetBundle = '" +
        TrueFalse(isBusyUpdatingAssetBundle) + "'");
    return currentBundle && crossPromoEnabled && !isBusyUpdatingAssetBundle;
}

bool CrossPromoBundleLoader::ClearBundleCache() {
    if (!BundleCache::Get().ClearCache()) return false;
    // A value below 1 sends the next cloud LoadBundle to the default bundle. It is written only
    // after the cache was really cleared, so the record and the cache stay in step; the bundle in
    // use is not unloaded.
    StoredKeys::WriteInt(StoredKeys::CrossPromoVersion, -1);
    Prefs::Save();
    return true;
}

std::string CrossPromoBundleLoader::StorageURL() const {
    // A stored address takes precedence over the configured one; an empty one counts as not set.
    const std::string stored = StoredKeys::ReadString(StoredKeys::CrossPromoStorageURL);
    return stored.empty() ? cloudStorageURL : stored;
}

// Cloud addresses have the form storage/prod/pluginVersion/Android/bundleName, with dev in place
// of prod for the other bucket. Local-network addresses have no bucket part.
std::string CrossPromoBundleLoader::FullURL() const {
    if (loadType == LoadType::cloudStorage)
        return StorageURL() + "/" + (cloudBucket == Buckets::prod ? "prod" : "dev") + "/" + EscapeUrl(pluginVersion) +
               "/" + EscapeUrl(platformName) + "/" + bundleName;
    return localNetworkURL + "/" + EscapeUrl(pluginVersion) + "/" + EscapeUrl(platformName) + "/" + bundleName;
}

// The manifest lies beside the bundle and is named after its platform folder, so the address ends
// in Android/Android.
std::string CrossPromoBundleLoader::ManifestURL() const {
    if (loadType == LoadType::cloudStorage)
        return StorageURL() + "/" + (cloudBucket == Buckets::prod ? "prod" : "dev") + "/" + EscapeUrl(pluginVersion) +
               "/" + EscapeUrl(platformName) + "/" + EscapeUrl(platformName);
    return localNetworkURL + "/" + EscapeUrl(pluginVersion) + "/" + EscapeUrl(platformName) + "/" + EscapeUrl(platformName);
}

// Without a content object the base is the relative folder data, giving data/Android/ followed by
// the bundle name.
std::string CrossPromoBundleLoader::DefaultBundlePath() const {
    Content* content = Content::Current();
    const std::filesystem::path base = content ? content->dataDir() : std::filesystem::path("data");
    return (base / platformName / bundleName).string();
}

int CrossPromoBundleLoader::AddBundleSetListener(std::function<void()> listener) {
    // Ids only count up and are not handed out again, so removing a listener twice cannot take
    // away someone else's.
    const int id = nextListener_++;
    bundleSetListeners_[id] = std::move(listener);
    return id;
}

void CrossPromoBundleLoader::RemoveBundleSetListener(int id) { bundleSetListeners_.erase(id); }

void CrossPromoBundleLoader::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("logging", logging);
    v("loadType", loadType);
    v("directLocalAssetsURL", directLocalAssetsURL);
    v("cloudStorageURL", cloudStorageURL);
    v("cloudBucket", cloudBucket);
    v("localNetworkURL", localNetworkURL);
    v("bundleName", bundleName);
    v("generateCrossPromoSceneObjects", generateCrossPromoSceneObjects);
}

void CrossPromoBundleLoader::Methods(MethodTable& m) {
    m.Add("LoadBundle", &CrossPromoBundleLoader::LoadBundle);
    m.Add("LoadDefaultBundle", &CrossPromoBundleLoader::LoadDefaultBundle);
    m.Add("ClearBundleCache", &CrossPromoBundleLoader::ClearBundleCache);
}

}  // namespace tw
