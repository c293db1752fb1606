// The desktop host: dialogs to the overlay, link safety, simulated ads and rating, and the
// device queries answered from the machine.

#include "hosts/common/QvDesktopHost.h"

#include "qvos/core/qv_log.h"
#include "qvos/core/qv_platform_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the desktop host against a temporary writable directory, with a link opener and an overlay
// hook that only record. Each dialog the host raises is stored together with its answer callback
// at the same index, so a test plays the player by calling answers[i] with true or false, in
// whatever order it likes. The device queries are checked against the directory, the environment
// and the machine. The message box test at the end builds its own host, because it goes through
// the global host pointer instead of the fixture.
class DesktopHost : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qvhost-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        host.setWritableDirectory(directory);
        host.setLinkOpener([this](const std::string& url) { opened.push_back(url); });
        host.setOverlayHook([this](const QvDesktopHost::Dialog& d, std::function<void(bool)> a) {
            dialogs.push_back(d);
            answers.push_back(std::move(a));
        });
        qv_platformLogSetSink([](int, const char*, const char*) {});  // keep the output quiet
    }
    void TearDown() override {
        qv_platformLogSetSink(nullptr);
        std::filesystem::remove_all(directory);
    }
    // Returns the first line without its newline, or an empty string when the file cannot be
    // opened, so a missing file shows up as a failed comparison.
    std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::string content;
        std::getline(in, content);
        return content;
    }

    QvDesktopHost host;
    std::string directory;
    std::vector<std::string> opened;
    std::vector<QvDesktopHost::Dialog> dialogs;
    std::vector<std::function<void(bool)>> answers;
};

}  // namespace

TEST_F(DesktopHost, OnlyHttpLinksAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.zorblix.game", true},
        {"http://example.com/a b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf ~", false},
        {"--help", false},
        {"", false},
        {"httpx://example.com", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the size below is 1 or 0 for this URL alone.
        opened.clear();
        EXPECT_EQ(host.openLink(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(DesktopHost, ConfirmationOpensTheLinkOnlyWhenAccepted) {
    host.doConfirmURLOnGL("标题", "文本", "https://example.com/app", "是", "否");
    host.doConfirmURLOnGL("t", "x", "https://example.com/other", "yes", "no");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].kind, QvDesktopHost::DialogKind::ConfirmUrl);
    EXPECT_EQ(dialogs[0].title, "标题");
    EXPECT_EQ(dialogs[0].text, "文本");
    EXPECT_EQ(dialogs[0].yes, "是");
    EXPECT_EQ(dialogs[0].no, "否");
    EXPECT_TRUE(opened.empty());  // nothing before the player answers
    // The answers go to separate dialogs: refusing the first must not open its link, and accepting
    // the second must open that dialog's own link.
    answers[0](false);
    answers[1](true);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/other"});
}

TEST_F(DesktopHost, AcceptedRatingOpensTheStoreAndStopsFurtherPrompts) {
    int neverRateCalls = 0;
    host.setNeverRateHandler([&] { ++neverRateCalls; });
    host.doRateOnGL("Zorblix", "https://play.google.com/store/apps/details?id=com.zorblix.game");
    // Both prompts are raised before either is answered, so one refusal and one acceptance can be
    // compared on the same host.
    host.doRateOnGL("Zorblix", "https://play.google.com/store/apps/details?id=com.zorblix.game");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].kind, QvDesktopHost::DialogKind::Rate);
    answers[0](false);
    EXPECT_EQ(neverRateCalls, 0);
    answers[1](true);
    EXPECT_EQ(neverRateCalls, 1);
    // Both prompts carried the same link, so a single entry means that the refused one opened
    // nothing.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(DesktopHost, SimulatedInterstitialShowsUntilDismissed) {
    EXPECT_TRUE(host.canShowCBGL());
    host.doShowCBGL();
    EXPECT_TRUE(host.isShowingCBGL());
    EXPECT_FALSE(host.canShowCBGL());
    // The two kinds of ad keep separate showing states, and raising one must not mark the other as
    // shown.
    EXPECT_FALSE(host.isShowingAdmobGL());
    answers.at(0)(true);
    EXPECT_FALSE(host.isShowingCBGL());

    // The first flag governs the CB ad and the second the Admob one, as the two checks below tell
    // apart.
    host.setAdsAvailable(false, true);
    EXPECT_FALSE(host.canShowCBGL());
    EXPECT_TRUE(host.canShowAdmobGL());

    // Without an overlay nobody can close the ad, so it closes at once.
    host.setOverlayHook(nullptr);
    host.doShowAdmobGL();
    EXPECT_FALSE(host.isShowingAdmobGL());
}

TEST_F(DesktopHost, DeviceIdIsRandomPerInstallAndKept) {
    const std::string id = host.getDeviceID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(readFile(directory + "/device_id"), id);
    EXPECT_FALSE(std::filesystem::exists(directory + "/device_id.tmp"));

    // A second host object on the same directory stands in for a restart: it shares no memory with
    // the first, so an equal id must have come from the file.
    QvDesktopHost restarted;
    restarted.setWritableDirectory(directory);
    EXPECT_EQ(restarted.getDeviceID(), id);

    char otherPattern[] = "/tmp/qvhost-XXXXXX";
    ASSERT_NE(mkdtemp(otherPattern), nullptr);
    QvDesktopHost otherInstall;
    otherInstall.setWritableDirectory(otherPattern);
    EXPECT_NE(otherInstall.getDeviceID(), id);
    std::filesystem::remove_all(otherPattern);
}

TEST_F(DesktopHost, DamagedDeviceIdFileIsReplaced) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host reads it.
    std::ofstream(directory + "/device_id") << "not an id";
    const std::string id = host.getDeviceID();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(readFile(directory + "/device_id"), id);
}

TEST_F(DesktopHost, PackageIdComesFromTheEnvironment) {
    // A value inherited from the shell would hide the default, so the variable is removed before
    // the first check.
    unsetenv("ZORBLIX_PACKAGE_ID");
    EXPECT_EQ(host.getAppID(), "com.zorblix.game");
    setenv("ZORBLIX_PACKAGE_ID", "com.example.other", 1);
    EXPECT_EQ(host.getAppID(), "com.example.other");
    unsetenv("ZORBLIX_PACKAGE_ID");
}

TEST_F(DesktopHost, LanguageAndCountryComeFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    const Case cases[] = {
        {"de_AT.UTF-8", "de", "AT"}, {"zh_CN", "zh", "CN"},       {"fr", "fr", "US"},
        {"C", "en", "US"},           {"sr_RS@latin", "sr", "RS"},
    };
    for (const Case& c : cases) {
        // LC_ALL overrides the other locale variables, so the machine's own settings do not
        // matter. "sr_RS@latin" must lose its modifier and give "sr" and "RS", "fr" has no country
        // and falls back to "US", and "C" falls back to "en" and "US".
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(host.getLanguage(), c.language) << c.locale;
        EXPECT_EQ(host.getCountry(), c.country) << c.locale;
    }
    unsetenv("LC_ALL");
}

TEST_F(DesktopHost, ExternalStorageIsAFolderInTheWritableDirectory) {
    EXPECT_EQ(host.getSDCardPath(), directory + "/sdcard");
    EXPECT_TRUE(host.hasSDCard());
    EXPECT_TRUE(std::filesystem::is_directory(directory + "/sdcard"));
}

TEST_F(DesktopHost, QueriesAnswerFromTheMachine) {
    // Date and time in the forms the heartbeat sends; the day of the week by its name.
    const std::string date = host.getLocaleDate();
    // Fatal on purpose: the next check reads index 4, which exists only if the string is long
    // enough. In a ten-character date with the year first, that is the dash after the year.
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(host.getLocaleTime().size(), 8u);
    EXPECT_FALSE(host.getLocaleWeekDay().empty());
    EXPECT_FALSE(host.getAndroidOSType().empty());
    // This is the name of the running test program, so renaming the test binary means changing the
    // expected string too.
    EXPECT_EQ(host.getExeFile(), "hosts_tests");
    const int minutes = std::atoi(host.getTimezoneInMinute().c_str());
    // Offsets from UTC run from -12 to +14 hours, which is -720 to 840 minutes.
    EXPECT_GE(minutes, -12 * 60);
    EXPECT_LE(minutes, 14 * 60);
}

// The framework's message box hands each box to the overlay and returns at once.
TEST(QvMsgBox, ReturnsBeforeTheDialogIsAnswered) {
    QvDesktopHost host;
    qv_hostSet(&host);
    std::vector<QvDesktopHost::Dialog> shown;
    std::function<void(bool)> pendingAnswer;
    host.setOverlayHook([&](const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer) {
        shown.push_back(dialog);
        pendingAnswer = std::move(answer);  // the player has not answered yet
    });
    qv_msgBox("Title", "text %d", 1);
    qv_msgBox("Second", "box");
    // Cleared before the assertions, because a failing ASSERT returns at once and would leave the
    // global pointing at a host that no longer exists.
    qv_hostSet(nullptr);
    ASSERT_EQ(shown.size(), 2u);  // both boxes were handed over, neither waited for the other
    EXPECT_EQ(shown[0].kind, QvDesktopHost::DialogKind::MessageBox);
    EXPECT_EQ(shown[0].title, "Title");
    // The format arguments are already applied when the hook gets the dialog: "text %d" with 1
    // arrives as "text 1".
    EXPECT_EQ(shown[0].text, "text 1");
    EXPECT_EQ(shown[1].title, "Second");
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(pendingAnswer);
    // This is the second box's callback, since the hook overwrote the first one. It runs after the
    // global host was cleared, so answering must not depend on that pointer.
    pendingAnswer(true);  // dismissing later is harmless
}
