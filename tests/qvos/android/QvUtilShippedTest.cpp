// The Java host classes that ship in the Android app and need android.* (QvUtil, AudioHost)
// cannot be compiled here, so the JNI tests run against test builds of them. This keeps the
// two in step:
// every method the native side calls or binds has the same declaration in the shipped class,
// and the shipped class offers nothing the tests do not cover.

#include <gtest/gtest.h>

#include "engine/platform/android/jni/JavaAudioBackend.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const char kShipped[] =
    ZORBLIX_SOURCE_DIR "/android/app/src/main/java/com/zorblix/engine/QvUtil.java";
const char kTestBuild[] =
    ZORBLIX_SOURCE_DIR "/tests/qvos/android/java/com/zorblix/engine/QvUtil.java";

struct Method {
    bool isStatic = false;
    bool isNative = false;
    bool isSynchronized = false;
    std::string declaration;  // "String getAppID()", parameter names and "final" left out
};

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\n");
    const size_t b = s.find_last_not_of(" \t\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Public methods by name.
std::map<std::string, Method> publicMethods(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    static const std::regex kDeclaration(
        R"(public\s+((?:(?:static|native|synchronized|final)\s+)*)([\w.\[\]<>]+)\s+(\w+)\s*\(([^)]*)\))");
    std::map<std::string, Method> methods;
    for (std::sregex_iterator it(source.begin(), source.end(), kDeclaration), end; it != end;
         ++it) {
        const std::string modifiers = (*it)[1];
        Method m;
        m.isStatic = modifiers.find("static") != std::string::npos;
        m.isNative = modifiers.find("native") != std::string::npos;
        m.isSynchronized = modifiers.find("synchronized") != std::string::npos;
        std::string params;
        std::stringstream list((*it)[4].str());
        for (std::string p; std::getline(list, p, ',');) {
            p = std::regex_replace(trim(p), std::regex(R"(^final\s+)"), "");
            const std::string type = trim(p.substr(0, p.find_last_of(" \t")));
            if (!type.empty())
                params += (params.empty() ? "" : ", ") + type;
        }
        m.declaration = (*it)[2].str() + " " + (*it)[3].str() + "(" + params + ")";
        methods[(*it)[3]] = m;
    }
    return methods;
}

}  // namespace

TEST(QvUtilShipped, DeclaresEveryMethodTheNativeSideUsesAsTheTestBuildDoes) {
    const auto shipped = publicMethods(kShipped);
    const auto test = publicMethods(kTestBuild);
    ASSERT_GT(test.size(), 20u) << "the declarations were not found";

    // Only the test build has these: a method that throws, for the exception path.
    const std::set<std::string> testOnly = {"doThrow"};
    std::set<std::string> hostApi;
    for (const auto& [name, m] : test) {
        // Static, non-native methods are the test build's own recording helpers.
        if ((m.isStatic && !m.isNative) || testOnly.count(name) != 0)
            continue;
        hostApi.insert(name);
        auto it = shipped.find(name);
        if (it == shipped.end()) {
            ADD_FAILURE() << "the shipped QvUtil lacks " << m.declaration;
            continue;
        }
        EXPECT_EQ(it->second.declaration, m.declaration);
        EXPECT_EQ(it->second.isStatic, m.isStatic) << name;
        EXPECT_EQ(it->second.isNative, m.isNative) << name;
    }
    // The app's own wiring: the constructor takes the activity, the ad networks plug in.
    const std::set<std::string> wiring = {"setInterstitials", "startInterstitials"};
    for (const auto& [name, m] : shipped) {
        if (hostApi.count(name) == 0 && wiring.count(name) == 0) {
            ADD_FAILURE() << "the shipped QvUtil has " << m.declaration
                          << ", which no JNI test covers";
        }
    }
}

namespace {

// The JNI signature of a declaration such as "boolean playMusic(boolean, String, boolean)".
std::string jniSignature(const std::string& declaration) {
    static const std::map<std::string, std::string> kTypes = {
        {"boolean", "Z"}, {"int", "I"},  {"float", "F"},
        {"long", "J"},    {"void", "V"}, {"String", "Ljava/lang/String;"}};
    const size_t space = declaration.find(' ');
    const size_t open = declaration.find('(');
    std::string signature = "(";
    std::stringstream params(declaration.substr(open + 1, declaration.size() - open - 2));
    for (std::string p; std::getline(params, p, ',');) {
        auto it = kTypes.find(trim(p));
        signature += it != kTypes.end() ? it->second : "?" + trim(p);
    }
    auto result = kTypes.find(declaration.substr(0, space));
    return signature + ")" + (result != kTypes.end() ? result->second : "?");
}

}  // namespace

TEST(AudioHostShipped, DeclaresEveryMethodTheNativeBackendCallsAsTheTestBuildDoes) {
    const auto shipped = publicMethods(
        ZORBLIX_SOURCE_DIR "/android/app/src/main/java/com/zorblix/engine/AudioHost.java");
    const auto test = publicMethods(ZORBLIX_SOURCE_DIR
                                    "/tests/qvos/android/java/com/zorblix/engine/AudioHost.java");
    ASSERT_GT(shipped.size(), 10u) << "the declarations were not found";
    for (int i = 0; i < engine::JavaAudioBackend::kMethodCount; ++i) {
        const auto& m = engine::JavaAudioBackend::kMethods[i];
        auto s = shipped.find(m.name);
        auto t = test.find(m.name);
        ASSERT_NE(s, shipped.end()) << "the shipped AudioHost lacks " << m.name;
        ASSERT_NE(t, test.end()) << "the test AudioHost lacks " << m.name;
        EXPECT_EQ(jniSignature(s->second.declaration), m.signature) << s->second.declaration;
        EXPECT_EQ(s->second.declaration, t->second.declaration);
    }
}
