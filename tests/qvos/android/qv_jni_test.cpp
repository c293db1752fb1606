// The JNI bridge against a real JVM running the test build of QvUtil.

#include "JvmFixture.h"
#include "NeverRateProbe.h"

#include "engine/director/Director.h"
#include "qvos/android/QvJniHost.h"
#include "qvos/android/qv_jni.h"
#include "qvos/core/QvHost.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"

#include <dlfcn.h>

#include <cstdlib>
#include <thread>

// Identifiers as the game hands them over: the framework's scrambled text of
// "4f2a9e1b7c3d5e6f70819203" and "9d8c7b6a5f4e3d2c1b0a99887766554433221100" (made with an
// independent script from the scramble constants 7 and 29).
void qv_callback() {
    // The order matters: IdNativesReturnTheDecodedIdentifiersOnAnotherThread expects the first
    // text, decoded, as id 0 and the second as id 1.
    qv_set_android_admob("UYpdk3KleLCMv5bOpt217MTE09Pi4ufx",
                         "VofdrFOnrf+XwglFiMbj2q52ckIu4v/4/FDCPQyiHGhjNL6NT8OLWx==");
}

namespace {

// Texts that need every UTF-8 length: ASCII, two-byte, CJK and four-byte emoji.
const char* const kTexts[] = {
    "plain ascii", "Größe été", "中文标题：第3关", "emoji 😀🎉 end", "混合 mix 😀 ☆ ü", "",
};

// The same check for every case: the call reached Java once, with exactly these arguments.
void expectSingleCall(const std::vector<JvmTest::Call>& calls, const std::string& name,
                      const std::vector<std::string>& args) {
    // Stops the helper before calls[0] is read from an empty list. It ends only the helper, so the
    // calling test still runs its remaining steps.
    ASSERT_EQ(calls.size(), 1u) << name;
    EXPECT_EQ(calls[0].name, name);
    EXPECT_EQ(calls[0].utf8Args, args) << name;
}

}  // namespace

// The body calls nothing to install the host: SetUp's nativeInitOnGL has already done it, and this
// checks the result.
TEST_F(JvmTest, InitInstallsTheJniHost) {
    EXPECT_NE(qv_jniGetJavaVM(), nullptr);
    EXPECT_NE(qv_jniGetQvUtil(), nullptr);
    // Compares addresses as QvHost pointers, which shows that the active host is the JNI one and
    // not merely some host.
    EXPECT_EQ(&qv_hostGet(), static_cast<QvHost*>(&QvJniHost::instance()));
}

TEST_F(JvmTest, MessageBoxCrossesWithExactUtf8AndReturnsAtOnce) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        // SetUp's clearing covers only the first pass; without this the second text would find two
        // recorded calls.
        clearCalls();
        // The title is passed as it is and the message goes through the format: "plain ascii"
        // gives "[plain ascii] #7", and the empty text gives "[] #7".
        qv_msgBoxUTF8(text, "[%s] #%d", text, 7);
        expectSingleCall(calls(), "doMsgBoxOnGL", {text, std::string("[") + text + "] #7"});
    }
    // The GBK form arrives as the same characters in UTF-8.
    clearCalls();
    qv_msgBox(QV_GBKC("错误"), QV_GBKC("找不到%s"), QV_GBKC("文件"));
    expectSingleCall(calls(), "doMsgBoxOnGL", {"错误", "找不到文件"});
}

TEST_F(JvmTest, ConfirmationRatingAndOtherCommandsCrossExactly) {
    QvHost& host = qv_hostGet();
    host.doConfirmURLOnGL("新游戏 😀", "试试看？", "https://example.com/a?b=1&c=中", "好", "不要");
    expectSingleCall(calls(), "doConfirmURLOnGL",
                     {"新游戏 😀", "试试看？", "https://example.com/a?b=1&c=中", "好", "不要"});
    clearCalls();
    host.doRateOnGL("糖果🍬", "https://play.google.com/store/apps/details?id=com.zorblix.game");
    expectSingleCall(calls(), "doRateOnGL",
                     {"糖果🍬", "https://play.google.com/store/apps/details?id=com.zorblix.game"});
    clearCalls();
    host.doShareScreenGL("分享 🎉", "/sdcard/_screen_.jpg");
    expectSingleCall(calls(), "doShareScreenGL", {"分享 🎉", "/sdcard/_screen_.jpg"});
    clearCalls();
    host.doShowMoreAppsGL("https://example.com/dev");
    expectSingleCall(calls(), "doShowMoreAppsGL", {"https://example.com/dev"});
    clearCalls();
    // Both calls are made without clearing in between, so the record also shows that they arrived
    // in order.
    host.doShowCBGL();
    host.doShowAdmobGL();
    const auto recorded = calls();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].name, "doShowCBGL");
    EXPECT_EQ(recorded[1].name, "doShowAdmobGL");
}

TEST_F(JvmTest, EveryStringQueryReturnsTheHostsTextExactly) {
    struct Case {
        const char* method;
        // Pairs a Java method name with the C++ getter that should call it. The answers all
        // differ, so a getter wired to another method returns the wrong text.
        std::string (QvHost::*getter)();
        const char* answer;
    };
    const Case cases[] = {
        {"getAppID", &QvHost::getAppID, "com.zorblix.game"},
        {"getDeviceID", &QvHost::getDeviceID, "a1b2c3d4"},
        {"getAppVersionName", &QvHost::getAppVersionName, "1.2.3 测试"},
        {"getAppTitle", &QvHost::getAppTitle, "糖果三消 😀"},
        {"getAndroidOSType", &QvHost::getAndroidOSType, "Android"},
        {"getAndroidOSVersion", &QvHost::getAndroidOSVersion, "14"},
        {"getAndroidModelType", &QvHost::getAndroidModelType, "Pixel 8 🎉"},
        {"getExeFile", &QvHost::getExeFile, "/data/app/base.apk"},
        {"getLanguage", &QvHost::getLanguage, "zh"},
        {"getCountry", &QvHost::getCountry, "CN"},
        {"getTimezoneInMinute", &QvHost::getTimezoneInMinute, "480"},
        {"getLocaleDate", &QvHost::getLocaleDate, "2024年5月1日"},
        {"getLocaleTime", &QvHost::getLocaleTime, "下午3:04"},
        {"getLocaleWeekDay", &QvHost::getLocaleWeekDay, "星期三"},
        {"getManufacturer", &QvHost::getManufacturer, "Größe 𝄞"},
        {"getSDCardPath", &QvHost::getSDCardPath, "/storage/emulated/0"},
    };
    // All answers are in place before the first getter runs, and the record is emptied after that,
    // so it starts clean for the getters.
    for (const Case& c : cases)
        setAnswerUtf8(c.method, c.answer);
    clearCalls();
    QvHost& host = qv_hostGet();
    for (const Case& c : cases) {
        EXPECT_EQ((host.*c.getter)(), c.answer) << c.method;
    }
    const auto recorded = calls();
    // One call per getter is required, and it also makes the index safe for comparing recorded[i]
    // with cases[i] below.
    ASSERT_EQ(recorded.size(), std::size(cases));
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(recorded[i].name, cases[i].method);

    // The wide form holds UTF-16 units: the emoji is a surrogate pair.
    const std::wstring title = qv_jniCallQvUtilStringMethod("getAppTitle");
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00. The units are written out because a wide literal of the emoji is a
    // single element where wchar_t has 32 bits, so it would not match.
    const std::wstring expected = {L'糖', L'果',           L'三',          L'消',
                                   L' ',  wchar_t(0xD83D), wchar_t(0xDE00)};
    EXPECT_EQ(title, expected);
}

TEST_F(JvmTest, BooleanQueriesReturnTheHostsAnswer) {
    struct Case {
        const char* method;
        bool (QvHost::*query)();
    };
    const Case cases[] = {
        {"hasSDCard", &QvHost::hasSDCard},
        {"isShowingCBGL", &QvHost::isShowingCBGL},
        {"isShowingAdmobGL", &QvHost::isShowingAdmobGL},
        {"canShowCBGL", &QvHost::canShowCBGL},
        {"canShowAdmobGL", &QvHost::canShowAdmobGL},
    };
    // Both values are tried because a query that returned a constant would still pass for one of
    // them.
    for (bool value : {true, false}) {
        for (const Case& c : cases) {
            setBoolAnswer(c.method, value);
            EXPECT_EQ((qv_hostGet().*c.query)(), value) << c.method << " " << value;
        }
    }
}

TEST_F(JvmTest, MalformedUtf8ReachesJavaAsReplacementCharacters) {
    // The length 6 covers a, 80, z, F0, 9F and 98. Four of these bytes are malformed, so Java
    // should see six characters, four of them U+FFFD.
    qv_hostGet().doShowMoreAppsGL(std::string("a\x80z\xF0\x9F\x98", 6));
    // A stray continuation byte, then a cut four-byte sequence: one U+FFFD per byte.
    expectSingleCall(calls(), "doShowMoreAppsGL",
                     {"a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"});
}

TEST_F(JvmTest, NativeThreadIsAttachedForItsCalls) {
    setAnswerUtf8("getAppTitle", "线程 😀");
    std::string fromThread;
    // A JNIEnv belongs to one thread, so the worker cannot use the fixture's; the bridge has to
    // get one for it. The join comes before fromThread is read, so the two threads do not touch
    // the string at the same time.
    std::thread worker([&] { fromThread = qv_hostGet().getAppTitle(); });
    worker.join();
    EXPECT_EQ(fromThread, "线程 😀");
}

TEST_F(JvmTest, IdNativesReturnTheDecodedIdentifiersOnAnotherThread) {
    struct Case {
        int which;
        const char* expected;
    };
    // The first member is the index handed to idOnOtherThread. Cases 0 and 1 match the two texts
    // given in qv_callback; case 2 is not among them.
    const Case cases[] = {
        {0, "4f2a9e1b7c3d5e6f70819203"},
        {1, "9d8c7b6a5f4e3d2c1b0a99887766554433221100"},
        {2, "ca-app-pub-3940256099942544~3347511713"},
    };
    jmethodID run = env()->GetStaticMethodID(hostClass(), "idOnOtherThread", "(I)[B");
    // Calling through a null method ID is undefined in JNI, so the test must stop here if the
    // helper is not found.
    ASSERT_NE(run, nullptr);
    for (const Case& c : cases) {
        auto bytes =
            static_cast<jbyteArray>(env()->CallStaticObjectMethod(hostClass(), run, c.which));
        expectNoException();
        EXPECT_EQ(bytesOf(bytes), c.expected) << c.which;
        env()->DeleteLocalRef(bytes);
    }
    // The game's callback set an id, so no "need qv_callback" box was shown.
    for (const auto& call : calls())
        EXPECT_NE(call.name, "doMsgBoxOnGL");
}

TEST_F(JvmTest, LifecycleAndNeverRateNativesReachTheEngineAndTheRatingModule) {
    // The ASSERT inside returns from the lambda alone, which is why the lambda yields nothing; the
    // checks after each use still run.
    auto callStatic = [&](const char* name) {
        jmethodID method = env()->GetStaticMethodID(hostClass(), name, "()V");
        ASSERT_NE(method, nullptr) << name;
        env()->CallStaticVoidMethod(hostClass(), method);
        expectNoException();
    };
    // Starts from a running director, so that the paused state seen next can only come from the
    // native call.
    engine::Director::getInstance().resume();
    callStatic("nativePauseOnGL");
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    callStatic("nativeResumeOnGL");
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    // The director is shared by the process; resetting it keeps this test's pause and resume from
    // reaching later tests.
    engine::Director::reset();

    // The counter is a process-wide global, so a count left by another test would spoil the exact
    // 1 expected below.
    never_rate_probe::reset();
    callStatic("doNeverRateGL");
    EXPECT_EQ(never_rate_probe::calls(), 1);
}

TEST_F(JvmTest, MissingMethodAndJavaExceptionAreReportedNotFatal) {
    // A failed method lookup raises NoSuchMethodError in the VM. The bridge is expected to turn it
    // into one message box, and the record must hold nothing else.
    qv_jniCallQvUtilVoidMethod("noSuchMethod");
    auto recorded = calls();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].name, "doMsgBoxOnGL");
    EXPECT_EQ(recorded[0].utf8Args.at(0), "jni出错");

    clearCalls();
    qv_jniCallQvUtilVoidMethod("doThrow");
    // Checked before calls() makes further JNI calls: the bridge itself must have cleared the
    // exception that doThrow raised.
    expectNoException();
    recorded = calls();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].name, "doMsgBoxOnGL");
    // A string query that cannot be made yields an empty text. The boxes checked above are in a
    // copied list, so this call cannot disturb them.
    EXPECT_EQ(qv_jniCallQvUtilStringMethodUtf8("noSuchQuery"), "");
}

TEST_F(JvmTest, ArgumentsOtherThanIntOrObjectShowTheErrorBoxAndCallNothing) {
    QvJniArg longArgument;
    // The three values are the type, the array depth and the class name. The depth is 0 and a
    // primitive needs no name.
    longArgument.sigType = {QvJniType::J, 0, nullptr};
    qv_jniCallQvUtilVoidMethod("doShowMoreAppsGL", {longArgument});
    // doShowMoreAppsGL exists in the host, so a single record holding the box shows that the call
    // was dropped. Here "jni出错" is the box's second text, whereas a missing method puts it first.
    expectSingleCall(calls(), "doMsgBoxOnGL", {"出错", "jni出错"});
}

TEST_F(JvmTest, IntAndObjectArgumentsArePassed) {
    // doShareScreenGL(String, String) called with one object made here and one text argument.
    jstring made = env()->NewStringUTF("ascii object");
    // An object argument has to name its class, since the method is looked up by a signature; here
    // both parameters must come out as Ljava/lang/String; for the lookup to succeed. The reference
    // stays the test's own and is deleted after the call.
    qv_jniCallQvUtilVoidMethod(
        "doShareScreenGL", {QvJniArg::Object(made, "java.lang.String"), QvJniArg::String("路径")});
    env()->DeleteLocalRef(made);
    expectSingleCall(calls(), "doShareScreenGL", {"ascii object", "路径"});
}

TEST(QvJniNames, NativesAreExportedUnderTheirJniNames) {
    // JNI's short name: "Java_" + class name with '/' as '_' + "_" + method name.
    std::string prefix = std::string("Java_") + QV_JNI_QVUTIL_CLASS + "_";
    // Gives "Java_com_zorblix_engine_QvUtil_" as the prefix. An underscore inside a class or
    // method name would need JNI's "_1" escape, which this loop does not make; the names below
    // have none.
    for (char& c : prefix) {
        if (c == '/')
            c = '_';
    }
    for (const char* method :
         {"nativeInitOnGL", "nativePauseOnGL", "nativeResumeOnGL", "nativeGetCBAppIDOnUI",
          "nativeGetCBAppSignatureOnUI", "nativeGetAdmobIDUI", "doNeverRateGL"}) {
        // RTLD_DEFAULT searches the executable and its loaded libraries, so a function that is
        // compiled in but not exported as a dynamic symbol counts as absent. No JVM is needed for
        // this.
        EXPECT_NE(dlsym(RTLD_DEFAULT, (prefix + method).c_str()), nullptr) << method;
    }
}

TEST(QvJniSig, BuildsSignaturesFromTypeLists) {
    struct Case {
        std::vector<QvJniSigType> arguments;
        QvJniSigType result;
        const char* expected;
    };
    // Class names may use dots or slashes and come out with slashes. The depth adds one "[" per
    // dimension: {I, 2} gives "[[I" and {L, 1, "a.b.C"} gives "[La/b/C;". None adds nothing, so
    // {None, I} with a None result gives "(I)" with no return type.
    const Case cases[] = {
        {{}, {QvJniType::V}, "()V"},
        {{}, {QvJniType::L, 0, "java.lang.String"}, "()Ljava/lang/String;"},
        {{{QvJniType::L, 0, "java.lang.String"}, {QvJniType::L, 0, "java/lang/String"}},
         {QvJniType::V},
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {{{QvJniType::Z},
          {QvJniType::B},
          {QvJniType::C},
          {QvJniType::S},
          {QvJniType::I},
          {QvJniType::J},
          {QvJniType::F},
          {QvJniType::D}},
         {QvJniType::Z},
         "(ZBCSIJFD)Z"},
        {{{QvJniType::I, 2}, {QvJniType::L, 1, "a.b.C"}}, {QvJniType::B, 1}, "([[I[La/b/C;)[B"},
        {{{QvJniType::None}, {QvJniType::I}}, {QvJniType::None}, "(I)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv_jniGetSig(c.arguments, c.result), c.expected);
}

// GoogleTest runs suites whose names end in DeathTest before the others, so this one normally
// comes before any fixture starts the JVM.
TEST(QvJniSigDeathTest, ClassTypeWithoutNameEndsTheProcess) {
    // Re-executes the binary rather than forking: a forked copy of a process with a JVM is unsafe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process, which must exit with EXIT_FAILURE; a crash or a
    // normal return fails the test. The empty pattern accepts whatever is written to stderr.
    EXPECT_EXIT(qv_jniGetSig({{QvJniType::L, 0, nullptr}}, {QvJniType::V}),
                ::testing::ExitedWithCode(EXIT_FAILURE), "");
}
