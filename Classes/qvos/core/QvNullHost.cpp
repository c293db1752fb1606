#include "qvos/core/QvNullHost.h"

#include "qvos/core/qv_platform_log.h"

namespace {

void logIgnored(const std::string& what) {
    qv_platformLogWrite(4, QV_LOG_TAG, ("no host installed, ignored: " + what).c_str());
}

}  // namespace

void QvNullHost::doShowCBGL() {
    logIgnored("Chartboost interstitial");
}

void QvNullHost::doShowAdmobGL() {
    logIgnored("AdMob interstitial");
}

void QvNullHost::doMsgBoxOnGL(const std::string& title, const std::string& text) {
    logIgnored("message box [" + title + "] " + text);
}

void QvNullHost::doConfirmURLOnGL(const std::string& title, const std::string& text,
                                  const std::string& url, const std::string& /*yes*/,
                                  const std::string& /*no*/) {
    logIgnored("confirm [" + title + "] " + text + " -> " + url);
}

void QvNullHost::doRateOnGL(const std::string& name, const std::string& url) {
    logIgnored("rating prompt for " + name + " -> " + url);
}

void QvNullHost::doShowMoreAppsGL(const std::string& url) {
    logIgnored("open link " + url);
}

void QvNullHost::doShareScreenGL(const std::string& text, const std::string& path) {
    logIgnored("share \"" + text + "\" with " + path);
}
