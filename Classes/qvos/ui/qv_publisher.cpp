/*
 * Finds the app's publisher by searching the host's app id for a marker from a fixed table, and
 * hands that publisher's pages to the host to open. The developer page is looked up once by
 * qv_osCreateMoreAppsURL and kept in a shared string, so that call must come before the more-apps
 * calls. The privacy page is looked up afresh on each request and does not depend on it.
 */
#include "qvos/ui/qv_publisher.h"

#include "qvos/core/QvHost.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"

// qv_osCreateMoreAppsURL replaces the empty weak one of the app settings module. It lives in
// this file with the other entry points of the publisher pages, so any program that can show
// more apps or the privacy policy links it and gets its address built.

namespace {

// Markers must be lower case, because the id is lowered before the search. The array size must
// match the number of rows: a spare row would hold a null marker, which std::string::find cannot
// take.
constexpr QvPublisher kPublishers[8] = {
    {".zorblix.", "https://play.google.com/store/apps/dev?id=5700313618786177705",
     "https://zorblix.games/privacy.html"},
    {".qvgames.", "https://play.google.com/store/apps/dev?id=6012288418455611287",
     "https://qvgames.net/privacy.html"},
    {".candylane.", "https://play.google.com/store/apps/dev?id=7245801266920437810",
     "https://candylane.app/privacy.html"},
    {".sweetroad.", "https://play.google.com/store/apps/dev?id=8034529661802746651",
     "https://sweetroad.games/privacy.html"},
    {".puzzlefox.", "https://play.google.com/store/apps/dev?id=4933108275361802294",
     "https://puzzlefox.studio/privacy.html"},
    {".happybyte.", "https://play.google.com/store/apps/dev?id=6620947721180654038",
     "https://happybyte.games/privacy.html"},
    {".mintpixel.", "https://play.google.com/store/apps/dev?id=5118472093366190827",
     "https://mintpixel.games/privacy.html"},
    {".brightkit.", "https://play.google.com/store/apps/dev?id=7791063358201449135",
     "https://brightkit.games/privacy.html"},
};

std::string& moreAppsUrl() {
    static std::string url;
    return url;
}

const QvPublisher* ownPublisher() {
    return qv_publisherFind(qv_hostGet().getAppID());
}

}  // namespace

const QvPublisher* qv_publisherFind(const std::string& appId) {
    const std::string id = qv_stringToLower(appId);
    for (const QvPublisher& row : kPublishers) {
        // Both dots belong to the match, so an id that merely ends in the word, or has it inside a
        // longer one, is not accepted.
        if (id.find(row.marker) != std::string::npos) {
            return &row;
        }
    }
    return nullptr;
}

void qv_osCreateMoreAppsURL() {
    // Cleared first, so a failed lookup leaves no address from an earlier call.
    moreAppsUrl().clear();
    if (const QvPublisher* publisher = ownPublisher()) {
        moreAppsUrl() = publisher->developerPage;
        return;
    }
    qv_msgBox("error", "%s", "invalid app id, can't get moreapps url");
}

const std::string& qv_osMoreAppsURL() {
    return moreAppsUrl();
}

void qv_osShowMoreApps() {
    qv_hostGet().doShowMoreAppsGL(moreAppsUrl());
}

void qv_adShowMoreApps() {
    qv_osShowMoreApps();
}

void qv_show_privacypolicy() {
    if (const QvPublisher* publisher = ownPublisher()) {
        qv_hostGet().doShowMoreAppsGL(publisher->privacyPolicy);
        return;
    }
    qv_msgBox("Invalid App ID", "%s", "Invalid App ID");
}

void qv_osResetMoreAppsForTests() {
    moreAppsUrl().clear();
}
