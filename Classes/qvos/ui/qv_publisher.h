#pragma once
// The publisher's pages that the game links to: its developer page in the Android store (the
// "more apps" address) and its privacy policy. The publisher is found from the app's package
// identifier, which carries one of the publisher's account words between two dots. Main thread
// only.

#include <string>

// One row of the publisher table.
struct QvPublisher {
    const char* marker;         // e.g. ".zorblix.", searched in the lower-case identifier
    const char* developerPage;  // the publisher's page in the Android store
    const char* privacyPolicy;  // the publisher's privacy-policy page
};

// The first row, in table order, whose marker occurs in `appId` (UTF-8, any case); null when
// none does.
const QvPublisher* qv_publisherFind(const std::string& appId);

// Builds the more-apps address from the host's app id; called once, when the app settings are
// first needed. An id without a known marker shows "error" / "invalid app id, can't get
// moreapps url" and leaves the address empty.
void qv_osCreateMoreAppsURL();
// The more-apps address as built (empty before that, or when the id is unknown).
const std::string& qv_osMoreAppsURL();
// The host opens the more-apps address, unchanged.
void qv_osShowMoreApps();
void qv_adShowMoreApps();
// The host opens the privacy-policy page of this app's publisher; shows "Invalid App ID" when
// the id names no known publisher.
void qv_show_privacypolicy();

// Forgets the more-apps address, as at process start. Tests only (through qv_adResetForTests).
void qv_osResetMoreAppsForTests();
