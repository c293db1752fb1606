package com.zorblix.engine;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Test build of the host class: the same methods and natives as the Android one, but every
// call is recorded (name and arguments) for the native test to read back, and every answer is
// whatever the test configured. Texts are handed over as UTF-8 bytes made by Java itself, so
// the native side's string conversion is checked against the JDK's, not against itself.
public class QvUtil {
    private static final List<String> names = new ArrayList<>();
    private static final List<String[]> arguments = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Map<String, Boolean> boolAnswers = new HashMap<>();

    // ---- natives ----
    public static native void nativeInitOnGL(QvUtil util);
    public static native void nativePauseOnGL();
    public static native void nativeResumeOnGL();
    public static native String nativeGetCBAppIDOnUI();
    public static native String nativeGetCBAppSignatureOnUI();
    public static native String nativeGetAdmobIDUI();
    public static native void doNeverRateGL();

    // ---- recording, read back by the test ----
    private static synchronized void record(String name, String... args) {
        names.add(name);
        arguments.add(args);
    }

    public static synchronized int callCount() { return names.size(); }
    public static synchronized String callName(int i) { return names.get(i); }
    public static synchronized int callArgCount(int i) { return arguments.get(i).length; }
    public static synchronized byte[] callArgUtf8(int i, int k) {
        return arguments.get(i)[k].getBytes(StandardCharsets.UTF_8);
    }
    public static synchronized void clearCalls() { names.clear(); arguments.clear(); }

    public static synchronized void setAnswerUtf8(String method, byte[] utf8) {
        answers.put(method, new String(utf8, StandardCharsets.UTF_8));
    }
    public static synchronized void setBoolAnswer(String method, boolean value) {
        boolAnswers.put(method, value);
    }
    private static synchronized String answer(String method) {
        record(method);
        return answers.getOrDefault(method, "");
    }
    private static synchronized boolean boolAnswer(String method) {
        record(method);
        return boolAnswers.getOrDefault(method, false);
    }

    // Runs one of the id natives on a fresh Java thread, as the Android UI thread would, and
    // returns its answer as UTF-8 bytes (null when the native returned null).
    public static byte[] idOnOtherThread(int which) throws InterruptedException {
        final String[] result = new String[1];
        Thread thread = new Thread(() -> {
            if (which == 0) result[0] = nativeGetCBAppIDOnUI();
            else if (which == 1) result[0] = nativeGetCBAppSignatureOnUI();
            else result[0] = nativeGetAdmobIDUI();
        });
        thread.start();
        thread.join();
        return result[0] == null ? null : result[0].getBytes(StandardCharsets.UTF_8);
    }

    // ---- host methods ----
    public String getAppID() { return answer("getAppID"); }
    public String getDeviceID() { return answer("getDeviceID"); }
    public String getAppVersionName() { return answer("getAppVersionName"); }
    public String getAppTitle() { return answer("getAppTitle"); }
    public String getAndroidOSType() { return answer("getAndroidOSType"); }
    public String getAndroidOSVersion() { return answer("getAndroidOSVersion"); }
    public String getAndroidModelType() { return answer("getAndroidModelType"); }
    public String getExeFile() { return answer("getExeFile"); }
    public String getLanguage() { return answer("getLanguage"); }
    public String getCountry() { return answer("getCountry"); }
    public String getTimezoneInMinute() { return answer("getTimezoneInMinute"); }
    public String getLocaleDate() { return answer("getLocaleDate"); }
    public String getLocaleTime() { return answer("getLocaleTime"); }
    public String getLocaleWeekDay() { return answer("getLocaleWeekDay"); }
    public String getManufacturer() { return answer("getManufacturer"); }
    public String getSDCardPath() { return answer("getSDCardPath"); }

    public boolean hasSDCard() { return boolAnswer("hasSDCard"); }
    public boolean isShowingCBGL() { return boolAnswer("isShowingCBGL"); }
    public boolean isShowingAdmobGL() { return boolAnswer("isShowingAdmobGL"); }
    public boolean canShowCBGL() { return boolAnswer("canShowCBGL"); }
    public boolean canShowAdmobGL() { return boolAnswer("canShowAdmobGL"); }

    public void doShowCBGL() { record("doShowCBGL"); }
    public void doShowAdmobGL() { record("doShowAdmobGL"); }
    public void doMsgBoxOnGL(String title, String text) { record("doMsgBoxOnGL", title, text); }
    public void doConfirmURLOnGL(String title, String text, String url, String yes, String no) {
        record("doConfirmURLOnGL", title, text, url, yes, no);
    }
    public void doRateOnGL(String name, String url) { record("doRateOnGL", name, url); }
    public void doShowMoreAppsGL(String url) { record("doShowMoreAppsGL", url); }
    public void doShareScreenGL(String text, String path) { record("doShareScreenGL", text, path); }

    // Used by the failure tests: a host method that throws.
    public void doThrow() { throw new IllegalStateException("host failure"); }
}
