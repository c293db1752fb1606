/*
 * Answers the framework's host queries and actions by forwarding each one to a Java method of the
 * same name through the qv_jniCallQvUtil helpers. The object holds no state: the VM, the Java host
 * object and error handling belong to the JNI bridge, so qv_jniInit must have run before a call
 * can reach Java. Until then, or when a call fails, text queries give an empty string, flags give
 * false and actions do nothing.
 */
#include "qvos/android/QvJniHost.h"

#include "qvos/android/qv_jni.h"

QvJniHost& QvJniHost::instance() {
    // Built on the first call and kept until process exit, which lets qv_jniInit hand its address
    // to qv_hostSet without any ownership question.
    static QvJniHost host;
    return host;
}

std::string QvJniHost::getAppID() {
    // With no arguments the looked-up signature is "()Ljava/lang/String;", so the Java method must
    // return exactly String.
    return qv_jniCallQvUtilStringMethodUtf8("getAppID");
}
std::string QvJniHost::getDeviceID() {
    return qv_jniCallQvUtilStringMethodUtf8("getDeviceID");
}
std::string QvJniHost::getAppVersionName() {
    return qv_jniCallQvUtilStringMethodUtf8("getAppVersionName");
}
std::string QvJniHost::getAppTitle() {
    return qv_jniCallQvUtilStringMethodUtf8("getAppTitle");
}
std::string QvJniHost::getAndroidOSType() {
    return qv_jniCallQvUtilStringMethodUtf8("getAndroidOSType");
}
std::string QvJniHost::getAndroidOSVersion() {
    return qv_jniCallQvUtilStringMethodUtf8("getAndroidOSVersion");
}
std::string QvJniHost::getAndroidModelType() {
    return qv_jniCallQvUtilStringMethodUtf8("getAndroidModelType");
}
std::string QvJniHost::getExeFile() {
    return qv_jniCallQvUtilStringMethodUtf8("getExeFile");
}
std::string QvJniHost::getLanguage() {
    return qv_jniCallQvUtilStringMethodUtf8("getLanguage");
}
std::string QvJniHost::getCountry() {
    return qv_jniCallQvUtilStringMethodUtf8("getCountry");
}
std::string QvJniHost::getTimezoneInMinute() {
    // The offset travels as text; a Java method returning int would not match the signature and
    // would be reported as missing.
    return qv_jniCallQvUtilStringMethodUtf8("getTimezoneInMinute");
}
std::string QvJniHost::getLocaleDate() {
    return qv_jniCallQvUtilStringMethodUtf8("getLocaleDate");
}
std::string QvJniHost::getLocaleTime() {
    return qv_jniCallQvUtilStringMethodUtf8("getLocaleTime");
}
std::string QvJniHost::getLocaleWeekDay() {
    return qv_jniCallQvUtilStringMethodUtf8("getLocaleWeekDay");
}
std::string QvJniHost::getManufacturer() {
    return qv_jniCallQvUtilStringMethodUtf8("getManufacturer");
}
std::string QvJniHost::getSDCardPath() {
    return qv_jniCallQvUtilStringMethodUtf8("getSDCardPath");
}
bool QvJniHost::hasSDCard() {
    // A false answer means either "no" or a failed call; callers cannot tell them apart here.
    return qv_jniCallQvUtilBoolMethod("hasSDCard");
}

bool QvJniHost::isShowingCBGL() {
    return qv_jniCallQvUtilBoolMethod("isShowingCBGL");
}
bool QvJniHost::isShowingAdmobGL() {
    return qv_jniCallQvUtilBoolMethod("isShowingAdmobGL");
}
bool QvJniHost::canShowCBGL() {
    return qv_jniCallQvUtilBoolMethod("canShowCBGL");
}
bool QvJniHost::canShowAdmobGL() {
    return qv_jniCallQvUtilBoolMethod("canShowAdmobGL");
}
void QvJniHost::doShowCBGL() {
    qv_jniCallQvUtilVoidMethod("doShowCBGL");
}
void QvJniHost::doShowAdmobGL() {
    qv_jniCallQvUtilVoidMethod("doShowAdmobGL");
}

void QvJniHost::doMsgBoxOnGL(const std::string& title, const std::string& text) {
    qv_jniCallQvUtilVoidMethod("doMsgBoxOnGL", {QvJniArg::String(title), QvJniArg::String(text)});
}

void QvJniHost::doConfirmURLOnGL(const std::string& title, const std::string& text,
                                 const std::string& url, const std::string& yes,
                                 const std::string& no) {
    // All five parameters have the same Java type, so the signature lookup cannot catch a swapped
    // pair; this order must match the Java declaration.
    qv_jniCallQvUtilVoidMethod(
        "doConfirmURLOnGL", {QvJniArg::String(title), QvJniArg::String(text), QvJniArg::String(url),
                             QvJniArg::String(yes), QvJniArg::String(no)});
}

void QvJniHost::doRateOnGL(const std::string& name, const std::string& url) {
    qv_jniCallQvUtilVoidMethod("doRateOnGL", {QvJniArg::String(name), QvJniArg::String(url)});
}

void QvJniHost::doShowMoreAppsGL(const std::string& url) {
    qv_jniCallQvUtilVoidMethod("doShowMoreAppsGL", {QvJniArg::String(url)});
}

void QvJniHost::doShareScreenGL(const std::string& text, const std::string& path) {
    qv_jniCallQvUtilVoidMethod("doShareScreenGL", {QvJniArg::String(text), QvJniArg::String(path)});
}
