/*
 * Carries calls from native code to one Java object and brings the results back. A call fetches
 * the thread's environment, opens a local reference frame, builds a signature from the argument
 * types, looks the method up by name, converts the arguments, invokes it and then checks for a
 * Java exception. Text is translated between UTF-8 and UTF-16 by hand on the way in and out. The
 * VM pointer and the global host reference are shared by all threads and are set by qv_jniInit,
 * which has to run first; failures are logged, or logged and shown, and end in an empty result.
 */
#include "qvos/android/qv_jni.h"

#include "qvos/android/QvJniHost.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_string.h"

#include <cstdlib>

namespace {

// Stays set after qv_jniReset, so threads attached earlier can still detach themselves when they
// end.
JavaVM* gVm = nullptr;
// A global reference, because the local one passed to qv_jniInit dies when that native call
// returns and is valid on one thread only.
jobject gQvUtil = nullptr;

// Detaches, at thread exit, a thread that qv_jniGetEnv attached; threads the VM created
// itself (or attached elsewhere) are left alone.
struct ThreadAttachment {
    // Set only after a successful attach in qv_jniGetEnv; detaching a thread that Java itself
    // started would be an error.
    bool attachedHere = false;
    ~ThreadAttachment() {
        if (attachedHere && gVm != nullptr)
            gVm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// True while a failure is being reported, so that a failing doMsgBoxOnGL cannot recurse.
thread_local bool tReporting = false;

void reportFailure(const std::string& gbkTitle, const std::string& gbkText) {
    // Logged before the guard is tested, so a failure nested inside the message box still leaves a
    // trace.
    __QVLOG2("jni: %s\n", gbkText.c_str());
    if (tReporting)
        return;
    tReporting = true;
    qv_msgBox(gbkTitle.c_str(), "%s", gbkText.c_str());
    tReporting = false;
}

// Clears a pending Java exception, reporting it; returns whether there was one.
bool clearException(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();  // the stack trace goes to the VM's error stream
    // Must come before reportFailure: the message box may call into Java again, and most JNI
    // functions must not be used while an exception is pending.
    env->ExceptionClear();
    reportFailure(QV_GBK("jni出错"), std::string("exception in QvUtil.") + method);
    return true;
}

char typeLetter(QvJniType type) {
    switch (type) {
        case QvJniType::Z:
            return 'Z';
        case QvJniType::B:
            return 'B';
        case QvJniType::C:
            return 'C';
        case QvJniType::S:
            return 'S';
        case QvJniType::I:
            return 'I';
        case QvJniType::J:
            return 'J';
        case QvJniType::F:
            return 'F';
        case QvJniType::D:
            return 'D';
        case QvJniType::L:
            return 'L';
        case QvJniType::V:
            return 'V';
        case QvJniType::None:
            break;
    }
    return '\0';
}

void appendType(std::string& signature, const QvJniSigType& type) {
    if (type.type == QvJniType::None)
        return;
    // A negative depth counts as 0; cast directly to size_t it would ask for an enormous run of
    // brackets.
    signature.append(static_cast<size_t>(type.arrayDepth > 0 ? type.arrayDepth : 0), '[');
    signature += typeLetter(type.type);
    if (type.type != QvJniType::L)
        return;
    if (type.className == nullptr || *type.className == '\0') {
        qv_msgBox(QV_GBKC("需要类型名称"), "%s", QV_GBKC("需要类型名称"));
        std::exit(EXIT_FAILURE);
    }
    for (const char* c = type.className; *c != '\0'; ++c)
        signature += (*c == '.') ? '/' : *c;
    signature += ';';
}

// Strict UTF-8 -> UTF-16: every well-formed character (one to four bytes) becomes its UTF-16
// form; each byte of a malformed, over-long or surrogate sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // The byte count is an upper bound for the units: one to three bytes give one unit, four give
    // two, and a bad byte gives one.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    auto cont = [&](size_t k) {
        // The bounds test comes first, so a sequence cut off at the end of the text is malformed
        // rather than read past the end.
        return k < n && (static_cast<unsigned char>(utf8[k]) & 0xC0u) == 0x80u;
    };
    while (i < n) {
        const unsigned lead = static_cast<unsigned char>(utf8[i]);
        // Length stays 0 for bytes that cannot start a character: continuation bytes, 0xC0 and
        // 0xC1 (only over-long forms) and 0xF5 upwards (beyond U+10FFFF).
        unsigned length = 0;
        unsigned code = 0;
        unsigned minimum = 0;
        if (lead < 0x80u) {
            length = 1, code = lead;
        } else if (lead >= 0xC2u && lead <= 0xDFu) {
            length = 2, code = lead & 0x1Fu, minimum = 0x80u;
        } else if (lead >= 0xE0u && lead <= 0xEFu) {
            length = 3, code = lead & 0x0Fu, minimum = 0x800u;
        } else if (lead >= 0xF0u && lead <= 0xF4u) {
            length = 4, code = lead & 0x07u, minimum = 0x10000u;
        }
        bool valid = length > 0;
        for (unsigned k = 1; valid && k < length; ++k) {
            if (!cont(i + k)) {
                valid = false;
            } else {
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
            }
        }
        // Rejects what the lead byte alone cannot: E0 80 80 decodes to 0, below the three-byte
        // minimum 0x800, and ED A0 80 decodes to the surrogate 0xD800.
        if (valid && length > 1 &&
            (code < minimum || code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu))) {
            valid = false;
        }
        if (!valid) {
            out += u'\uFFFD';
            // Steps one byte only, so a good character after a broken sequence survives: E2 82 41
            // gives U+FFFD, U+FFFD, 'A'.
            ++i;
            continue;
        }
        if (code >= 0x10000u) {
            // Splits the 20 remaining bits into a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper bits 0x3D give 0xD83D and lower bits 0x200 give 0xDE00.
            code -= 0x10000u;
            out += static_cast<char16_t>(0xD800u + (code >> 10));
            out += static_cast<char16_t>(0xDC00u + (code & 0x3FFu));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

// Writes the shortest UTF-8 form, six bits per continuation byte: U+20AC becomes E2 82 AC. It does
// not check for surrogates; utf16ToUtf8 filters them beforehand.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80u) {
        out += static_cast<char>(code);
    } else if (code < 0x800u) {
        out += static_cast<char>(0xC0u | (code >> 6));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    } else if (code < 0x10000u) {
        out += static_cast<char>(0xE0u | (code >> 12));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (code >> 18));
        out += static_cast<char>(0x80u | ((code >> 12) & 0x3Fu));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    }
}

std::string utf16ToUtf8(const jchar* units, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned unit = units[i];
        // The test of i + 1 guards the look-ahead, so a high surrogate in last place falls through
        // to the replacement branch.
        if (unit >= 0xD800u && unit <= 0xDBFFu && i + 1 < n && units[i + 1] >= 0xDC00u &&
            units[i + 1] <= 0xDFFFu) {
            // Joins the pair and skips its second half: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
            // 0x200 = U+1F600.
            appendUtf8(out, 0x10000u + ((unit - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (unit >= 0xD800u && unit <= 0xDFFFu) {
            appendUtf8(out, 0xFFFDu);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Local references made during one host call are freed together when it returns; threads
// attached here have no native frame that would free them otherwise.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame() {
        // Popping without a successful push would free the caller's frame instead. Passing nullptr
        // lets no reference survive, so results have to be turned into native values before the
        // frame ends.
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Resolves the method and converts the arguments; false (after reporting) when it cannot.
bool prepareCall(JNIEnv* env, const char* name, const std::vector<QvJniArg>& arguments,
                 const QvJniSigType& result, jmethodID& method, std::vector<jvalue>& values) {
    // Types are checked before the VM is touched, so an unsupported argument stops the call before
    // any lookup. Array depth is not examined here, only the letter.
    std::vector<QvJniSigType> types;
    for (const QvJniArg& argument : arguments) {
        const QvJniType type = argument.sigType.type;
        if (type != QvJniType::I && type != QvJniType::L) {
            reportFailure(QV_GBK("出错"), QV_GBK("jni出错"));
            return false;
        }
        types.push_back(argument.sigType);
    }
    const std::string signature = qv_jniGetSig(types, result);
    // The class is taken from the object because FindClass on a natively attached thread searches
    // the system class loader, which does not know application classes.
    jclass hostClass = env->GetObjectClass(gQvUtil);
    method = env->GetMethodID(hostClass, name, signature.c_str());
    if (method == nullptr) {
        // A failed lookup leaves NoSuchMethodError pending, which has to go before the report can
        // use JNI.
        env->ExceptionClear();
        reportFailure(QV_GBK("jni出错"), std::string("no method QvUtil.") + name + signature);
        return false;
    }
    values.clear();
    for (const QvJniArg& argument : arguments) {
        jvalue value{};
        if (argument.sigType.type == QvJniType::I) {
            value.i = argument.intValue;
        } else {
            // A new string belongs to the caller's LocalFrame and is freed with it; a passed
            // object stays the property of whoever supplied it.
            value.l =
                argument.isText ? qv_jniNewStringUtf8(env, argument.text) : argument.objectValue;
        }
        values.push_back(value);
    }
    return true;
}

// The environment for a host call, or nullptr (after logging) before nativeInitOnGL.
JNIEnv* hostEnv(const char* name) {
    JNIEnv* env = qv_jniGetEnv();
    // The second test matters after qv_jniReset, when an environment can still be had but there is
    // no host object.
    if (env == nullptr || gQvUtil == nullptr) {
        __QVLOG2("jni: QvUtil.%s called before nativeInitOnGL\n", name);
        return nullptr;
    }
    return env;
}

}  // namespace

std::string qv_jniGetSig(const std::vector<QvJniSigType>& arguments, const QvJniSigType& result) {
    std::string signature = "(";
    for (const QvJniSigType& argument : arguments)
        appendType(signature, argument);
    signature += ')';
    appendType(signature, result);
    return signature;
}

void qv_jniInit(JNIEnv* env, jobject util) {
    env->GetJavaVM(&gVm);
    if (gQvUtil != nullptr)
        env->DeleteGlobalRef(gQvUtil);
    // With a null util the host is still installed, but its calls are only logged and give empty
    // results.
    gQvUtil = util != nullptr ? env->NewGlobalRef(util) : nullptr;
    // Comes last, so the framework sees this host only once the VM and the reference are in place.
    qv_hostSet(&QvJniHost::instance());
}

void qv_jniReset(JNIEnv* env) {
    if (gQvUtil != nullptr && env != nullptr)
        env->DeleteGlobalRef(gQvUtil);
    gQvUtil = nullptr;
    qv_hostSet(nullptr);
}

JavaVM* qv_jniGetJavaVM() {
    return gVm;
}

jobject qv_jniGetQvUtil() {
    return gQvUtil;
}

JNIEnv* qv_jniGetEnv() {
    if (gVm == nullptr)
        return nullptr;
    void* env = nullptr;
    // Three outcomes: an attached thread gets its environment, a detached one is attached below,
    // and any other status, such as an unsupported version, gives nullptr.
    const jint status = gVm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED)
        return nullptr;
    // JNI declares the out-parameter differently on Android (JNIEnv**) and in the JDK (void**).
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    if (gVm->AttachCurrentThread(&attached, nullptr) != JNI_OK)
        return nullptr;
#else
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        return nullptr;
    }
#endif
    // The thread stays attached between calls, so later calls take the JNI_OK path; the destructor
    // of tAttachment detaches it at thread exit.
    tAttachment.attachedHere = true;
    return attached;
}

std::string qv_jniStringToUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr)
        return std::string();
    // Counts UTF-16 units, not characters, which is what GetStringRegion expects. The region is
    // copied, so nothing has to be released afterwards.
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> buffer(static_cast<size_t>(length));
    if (length > 0)
        env->GetStringRegion(text, 0, length, buffer.data());
    return utf16ToUtf8(buffer.data(), buffer.size());
}

jstring qv_jniNewStringUtf8(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");
    // The length is passed explicitly, so zero characters inside the text are kept.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

QvJniArg QvJniArg::Int(jint value) {
    QvJniArg argument;
    argument.sigType = {QvJniType::I, 0, nullptr};
    argument.intValue = value;
    return argument;
}

QvJniArg QvJniArg::Object(jobject value, const char* className) {
    QvJniArg argument;
    // Only the pointer to the class name is stored, so the name must outlive the call that uses
    // this argument.
    argument.sigType = {QvJniType::L, 0, className};
    argument.objectValue = value;
    return argument;
}

QvJniArg QvJniArg::String(const std::string& utf8) {
    QvJniArg argument;
    argument.sigType = {QvJniType::L, 0, "java.lang.String"};
    // The text is copied and becomes a Java string only in prepareCall, so an argument can be
    // built without an environment.
    argument.text = utf8;
    argument.isText = true;
    return argument;
}

void qv_jniCallQvUtilVoidMethod(const char* name, const std::vector<QvJniArg>& arguments) {
    JNIEnv* env = hostEnv(name);
    if (env == nullptr)
        return;
    // Opened before prepareCall so that it also covers the class reference and argument strings
    // made there.
    LocalFrame frame(env);
    if (!frame.ok())
        return;
    jmethodID method = nullptr;
    std::vector<jvalue> values;
    if (!prepareCall(env, name, arguments, {QvJniType::V, 0, nullptr}, method, values))
        return;
    env->CallVoidMethodA(gQvUtil, method, values.data());
    clearException(env, name);
}

std::string qv_jniCallQvUtilStringMethodUtf8(const char* name,
                                             const std::vector<QvJniArg>& arguments) {
    JNIEnv* env = hostEnv(name);
    if (env == nullptr)
        return std::string();
    LocalFrame frame(env);
    if (!frame.ok())
        return std::string();
    jmethodID method = nullptr;
    std::vector<jvalue> values;
    if (!prepareCall(env, name, arguments, {QvJniType::L, 0, "java.lang.String"}, method, values)) {
        return std::string();
    }
    jobject result = env->CallObjectMethodA(gQvUtil, method, values.data());
    // Checked before the result is used, since the returned reference means nothing after an
    // exception.
    if (clearException(env, name))
        return std::string();
    // A null Java string becomes an empty one. The text is copied out before the frame's
    // destructor frees the reference.
    return qv_jniStringToUtf8(env, static_cast<jstring>(result));
}

std::wstring qv_jniCallQvUtilStringMethod(const char* name,
                                          const std::vector<QvJniArg>& arguments) {
    return qv_utf8ToWchar(qv_jniCallQvUtilStringMethodUtf8(name, arguments));
}

bool qv_jniCallQvUtilBoolMethod(const char* name) {
    JNIEnv* env = hostEnv(name);
    if (env == nullptr)
        return false;
    LocalFrame frame(env);
    if (!frame.ok())
        return false;
    jmethodID method = nullptr;
    std::vector<jvalue> values;
    // Looks up "()Z", so the Java method must return the primitive boolean, not Boolean.
    if (!prepareCall(env, name, {}, {QvJniType::Z, 0, nullptr}, method, values))
        return false;
    const jboolean answer = env->CallBooleanMethodA(gQvUtil, method, values.data());
    if (clearException(env, name))
        return false;
    return answer == JNI_TRUE;
}
