/*
 * Answers the game's questions about device, locale and storage from environment variables, uname,
 * /sys and /proc, with fallbacks for many that cannot be read. Simulated ads, message boxes and
 * prompts become a Dialog that goes through show() to an overlay hook, which reports the player's
 * choice through a callback. Those callbacks refer to the host, so it must outlive any dialog
 * still open. Links from prompts and the more-apps call pass through openLink, which filters the
 * scheme. The device id is kept in the writable directory and cached, so that directory has to be
 * settled before the id is first asked for.
 */
#include "hosts/common/QvDesktopHost.h"

#include "engine/platform/FileUtils.h"
#include "qvos/core/qv_platform_log.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

// Handed to the spawned opener so that it inherits this process's environment, including the PATH
// and display settings it needs.
extern char** environ;

namespace {

constexpr const char* kDefaultPackageId = "com.zorblix.game";
constexpr const char* kDeviceIdFile = "device_id";
constexpr size_t kDeviceIdBytes = 16;

void hostLog(const std::string& text) {
    qv_platformLogWrite(4, QV_LOG_TAG, ("host: " + text).c_str());
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string trimmed(std::string text) {
    const char* blanks = " \t\r\n";
    // For text that is all blanks the search gives npos and everything is erased; the next line
    // then computes npos + 1 = 0 and erases nothing more.
    text.erase(0, text.find_first_not_of(blanks));
    text.erase(text.find_last_not_of(blanks) + 1);
    return text;
}

// First line of a small system file, or "" when it cannot be read.
std::string readSystemLine(const char* path) {
    // If the file does not open, getline fails and leaves the line empty.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

// Accepts exactly what makeDeviceId produces, 32 lowercase hex digits. A missing, cut short or
// edited file fails here, and getDeviceID then makes a new id.
bool isDeviceId(const std::string& text) {
    if (text.size() != 2 * kDeviceIdBytes)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string makeDeviceId() {
    std::random_device source;
    std::string id;
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < kDeviceIdBytes; ++i) {
        // Keeps the low 8 bits of each draw and writes them as two digits: 0x3F gives "3" and "f".
        const unsigned byte = source() & 0xFFu;
        id += kHex[byte >> 4];
        id += kHex[byte & 0xF];
    }
    return id;
}

// Writes through a temporary file renamed into place, so a crash never leaves a half-written
// identifier that would change the device's identity on the next start.
bool writeFileAtomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, so the finished file is what
        // gets moved.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // Pushes buffered data out now, so that a full disk shows in the check below; an error
        // while the destructor closes the file would go unnoticed.
        out.flush();
        if (!out)
            return false;
    }
    // The temporary file sits in the same directory, so the rename stays within one file system
    // and replaces an old file in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string joinPath(const std::string& directory, const char* name) {
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Language and country from the POSIX locale variables ("de_AT.UTF-8" gives de and AT).
std::string localeName() {
    // The order is the POSIX precedence for messages. A variable set to nothing counts as unset,
    // and the next one is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "";
}

std::string formatLocalNow(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // strftime returns 0 when the result does not fit the buffer, which makes the returned string
    // empty.
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}

// The lambdas passed here capture nothing, so they convert to a plain function pointer. If uname
// fails the result is empty.
std::string unameField(std::string (*pick)(const utsname&)) {
    utsname name{};
    if (uname(&name) != 0)
        return "";
    return pick(name);
}

// Starts xdg-open with the address as its only argument: no shell ever parses the address.
void openWithXdgOpen(const std::string& url) {
    // argv needs writable char pointers, so both texts are copied into local strings, which live
    // past the spawn call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The call searches PATH for the program and returns an error number directly instead of
    // setting errno.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        hostLog("cannot start xdg-open for " + url);
        return;
    }
    // Reap the opener when it exits so that it does not linger as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

QvDesktopHost::QvDesktopHost() : linkOpener_(&openWithXdgOpen) {}

void QvDesktopHost::setAdsAvailable(bool chartboost, bool admob) {
    chartboostReady_ = chartboost;
    admobReady_ = admob;
}

// True means the link passed the filter, not that a browser opened: the opener's outcome is not
// reported, and an empty opener is skipped. Other schemes are refused because xdg-open would hand
// them, file: for example, to whatever program is registered for them.
bool QvDesktopHost::openLink(const std::string& url) {
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        hostLog("refused to open a non-http(s) link: " + url);
        return false;
    }
    hostLog("open link " + url);
    if (linkOpener_)
        linkOpener_(url);
    return true;
}

std::string QvDesktopHost::writableDirectory() {
    // A directory set on the host takes precedence over the engine's path.
    if (!writableDirectory_.empty())
        return writableDirectory_;
    return engine::FileUtils::getInstance()->getWritablePath();
}

std::string QvDesktopHost::getAppID() {
    const char* id = std::getenv("ZORBLIX_PACKAGE_ID");
    return (id != nullptr && *id != '\0') ? id : kDefaultPackageId;
}

// Looks in memory, then in the file, and makes a new id if neither has one. After the first call
// the file is not read again, so a later change of directory has no effect on the id.
std::string QvDesktopHost::getDeviceID() {
    if (!deviceId_.empty())
        return deviceId_;
    const std::string path = joinPath(writableDirectory(), kDeviceIdFile);
    std::string stored = readSystemLine(path.c_str());
    if (!isDeviceId(stored)) {
        stored = makeDeviceId();
        // A failed write is only logged: the new id still serves for this run, but the next start
        // will not find it. The added newline is trimmed off again on reading.
        if (!writeFileAtomically(path, stored + "\n"))
            hostLog("cannot store the device id in " + path);
    }
    deviceId_ = stored;
    return deviceId_;
}

std::string QvDesktopHost::getAppVersionName() {
    return "1.0";
}

std::string QvDesktopHost::getAppTitle() {
    return "Zorblix";
}

// Despite the name this is the kernel's name as uname reports it, "Linux" on Linux.
std::string QvDesktopHost::getAndroidOSType() {
    return unameField([](const utsname& n) { return std::string(n.sysname); });
}

std::string QvDesktopHost::getAndroidOSVersion() {
    return unameField([](const utsname& n) { return std::string(n.release); });
}

std::string QvDesktopHost::getAndroidModelType() {
    // Machines without DMI data have no such file; the answer is then the hardware name, such as
    // "x86_64".
    const std::string product = readSystemLine("/sys/class/dmi/id/product_name");
    if (!product.empty())
        return product;
    return unameField([](const utsname& n) { return std::string(n.machine); });
}

std::string QvDesktopHost::getExeFile() {
    char buffer[4096];
    // readlink adds no terminator, so the string below is built from the returned length. Failure
    // gives -1 and an empty name.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return "";
    const std::string path(buffer, static_cast<size_t>(length));
    // Only the name: the folder it was started from is nobody's business.
    return path.substr(path.find_last_of('/') + 1);
}

std::string QvDesktopHost::getLanguage() {
    const std::string name = localeName();
    // "de_AT.UTF-8" ends at index 2 and gives "de". "C.UTF-8" is cut to "C", which names no
    // language and becomes "en". Without a separator the whole name is used.
    const size_t end = name.find_first_of("_.@");
    const std::string language = name.substr(0, end);
    if (language.empty() || language == "C" || language == "POSIX")
        return "en";
    return language;
}

std::string QvDesktopHost::getCountry() {
    const std::string name = localeName();
    const size_t start = name.find('_');
    if (start == std::string::npos)
        return "US";
    // In "de_AT.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters are
    // taken: "AT". Without a dot or @ the count is huge and substr stops at the end.
    const std::string country = name.substr(start + 1, name.find_first_of(".@", start) - start - 1);
    return country.empty() ? "US" : country;
}

std::string QvDesktopHost::getTimezoneInMinute() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time in force now: 19800
    // gives "330", and places west of UTC give negative numbers.
    return std::to_string(local.tm_gmtoff / 60);
}

std::string QvDesktopHost::getLocaleDate() {
    return formatLocalNow("%Y-%m-%d");
}

std::string QvDesktopHost::getLocaleTime() {
    return formatLocalNow("%H:%M:%S");
}

std::string QvDesktopHost::getLocaleWeekDay() {
    // The day's name follows the process's C locale, not getLanguage().
    return formatLocalNow("%A");
}

std::string QvDesktopHost::getManufacturer() {
    const std::string vendor = readSystemLine("/sys/class/dmi/id/sys_vendor");
    return vendor.empty() ? "unknown" : vendor;
}

std::string QvDesktopHost::getSDCardPath() {
    return joinPath(writableDirectory(), "sdcard");
}

// Asking also creates: a missing folder is made on the spot. mkdir makes one level only, so the
// writable directory must exist already. A plain file of that name gives false.
bool QvDesktopHost::hasSDCard() {
    const std::string path = getSDCardPath();
    // The struct keyword is needed because stat also names the function called below.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return mkdir(path.c_str(), 0755) == 0;
}

// With a hook, the hook takes over the callback and decides when to answer. Without one, dialogs
// other than interstitials are never answered, so a confirm or rate prompt opens no link.
void QvDesktopHost::show(const Dialog& dialog, std::function<void(bool)> answer) {
    if (overlayHook_) {
        overlayHook_(dialog, std::move(answer));
    } else if (dialog.kind == DialogKind::Interstitial) {
        answer(true);  // nobody to look at it: the simulated ad closes at once
    }
}

void QvDesktopHost::showInterstitial(const char* network, bool& showing) {
    hostLog(std::string("simulated ") + network + " interstitial");
    // Must come before show(): without a hook the answer runs inside that call and clears the
    // flag, and setting it afterwards would leave the ad showing for good.
    showing = true;
    Dialog dialog;
    dialog.kind = DialogKind::Interstitial;
    dialog.title = network;
    bool* flag = &showing;
    // Either answer ends the ad, so the value is ignored. The pointer leads to a member of the
    // host, since the answer may come after this method has returned.
    show(dialog, [flag](bool) { *flag = false; });
}

// Each network has its own flag, so closing one ad does not mark the other as closed.
void QvDesktopHost::doShowCBGL() {
    showInterstitial("Chartboost", showingChartboost_);
}

void QvDesktopHost::doShowAdmobGL() {
    showInterstitial("AdMob", showingAdmob_);
}

void QvDesktopHost::doMsgBoxOnGL(const std::string& title, const std::string& text) {
    hostLog("message box [" + title + "] " + text);
    Dialog dialog;
    dialog.kind = DialogKind::MessageBox;
    dialog.title = title;
    dialog.text = text;
    // There is nothing to decide, but the hook still gets a callable answer, as it does for the
    // other kinds.
    show(dialog, [](bool) {});
}

void QvDesktopHost::doConfirmURLOnGL(const std::string& title, const std::string& text,
                                     const std::string& url, const std::string& yes,
                                     const std::string& no) {
    hostLog("confirm [" + title + "] " + text + " -> " + url);
    Dialog dialog;
    dialog.kind = DialogKind::ConfirmUrl;
    dialog.title = title;
    dialog.text = text;
    dialog.url = url;
    dialog.yes = yes;
    dialog.no = no;
    // The url is copied because the caller's string may be gone by the time the player answers.
    show(dialog, [this, url](bool accepted) {
        if (accepted)
            openLink(url);
    });
}

void QvDesktopHost::doRateOnGL(const std::string& name, const std::string& url) {
    hostLog("simulated rating prompt for " + name + " -> " + url);
    Dialog dialog;
    dialog.kind = DialogKind::Rate;
    dialog.title = name;
    dialog.url = url;
    dialog.yes = "Rate";
    dialog.no = "Later";
    show(dialog, [this, url](bool accepted) {
        if (!accepted)
            return;
        openLink(url);
        // Reached only after an acceptance, since "Later" returns above. The callback is optional.
        if (neverRate_)
            neverRate_();
    });
}

// Opens at once, with no dialog in between.
void QvDesktopHost::doShowMoreAppsGL(const std::string& url) {
    openLink(url);
}

void QvDesktopHost::doShareScreenGL(const std::string& text, const std::string& path) {
    // The picture is already saved under the sdcard folder; sharing it means leaving it there.
    hostLog("share \"" + text + "\" with " + path);
}
