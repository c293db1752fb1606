package com.zorblix.engine;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.Settings;

import java.io.File;
import java.text.DateFormat;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;
import java.util.TimeZone;

// The Android host of the native framework: device and app queries, dialogs, interstitial ads,
// the rating prompt, link opening and sharing, called by method name from the GL thread
// through JNI. Dialogs and links run on the UI thread; every method returns at once.
public class QvUtil {
    // Interstitial networks plug in here (their SDKs are not part of this project); without
    // one, nothing can be shown.
    public interface Interstitial {
        boolean isShowing();
        boolean canShow();
        void show();
    }

    private final Activity activity;
    private Interstitial chartboost;
    private Interstitial admob;

    public QvUtil(Activity activity) { this.activity = activity; }

    public void setInterstitials(Interstitial chartboost, Interstitial admob) {
        this.chartboost = chartboost;
        this.admob = admob;
    }

    // ---- natives ----
    public static native void nativeInitOnGL(QvUtil util);
    public static native void nativePauseOnGL();
    public static native void nativeResumeOnGL();
    public static native String nativeGetCBAppIDOnUI();
    public static native String nativeGetCBAppSignatureOnUI();
    public static native String nativeGetAdmobIDUI();
    public static native void doNeverRateGL();

    // ---- device and app queries (never null) ----
    public String getAppID() { return activity.getPackageName(); }

    // Android's per-app, per-user identifier: not a hardware serial.
    public String getDeviceID() {
        String id = Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID);
        return id != null ? id : "";
    }

    public String getAppVersionName() {
        try {
            PackageInfo info = activity.getPackageManager().getPackageInfo(activity.getPackageName(), 0);
            return info.versionName != null ? info.versionName : "";
        } catch (Exception e) {
            return "";
        }
    }

    public String getAppTitle() {
        CharSequence label = activity.getApplicationInfo().loadLabel(activity.getPackageManager());
        return label != null ? label.toString() : "";
    }

    public String getAndroidOSType() { return "Android"; }
    public String getAndroidOSVersion() { return Build.VERSION.RELEASE != null ? Build.VERSION.RELEASE : ""; }
    public String getAndroidModelType() { return Build.MODEL != null ? Build.MODEL : ""; }
    public String getExeFile() { return activity.getApplicationInfo().sourceDir; }
    public String getLanguage() { return Locale.getDefault().getLanguage(); }
    public String getCountry() { return Locale.getDefault().getCountry(); }
    public String getTimezoneInMinute() {
        return Integer.toString(TimeZone.getDefault().getRawOffset() / 60000);
    }
    public String getLocaleDate() { return DateFormat.getDateInstance().format(new Date()); }
    public String getLocaleTime() { return DateFormat.getTimeInstance().format(new Date()); }
    public String getLocaleWeekDay() { return new SimpleDateFormat("EEEE", Locale.getDefault()).format(new Date()); }
    public String getManufacturer() { return Build.MANUFACTURER != null ? Build.MANUFACTURER : ""; }

    public String getSDCardPath() {
        File dir = activity.getExternalFilesDir(null);
        return dir != null ? dir.getAbsolutePath() : "";
    }

    public boolean hasSDCard() {
        return Environment.MEDIA_MOUNTED.equals(Environment.getExternalStorageState())
                && activity.getExternalFilesDir(null) != null;
    }

    // ---- interstitial ads ----
    public boolean isShowingCBGL() { return chartboost != null && chartboost.isShowing(); }
    public boolean isShowingAdmobGL() { return admob != null && admob.isShowing(); }
    public boolean canShowCBGL() { return chartboost != null && chartboost.canShow(); }
    public boolean canShowAdmobGL() { return admob != null && admob.canShow(); }
    public void doShowCBGL() { if (chartboost != null) activity.runOnUiThread(chartboost::show); }
    public void doShowAdmobGL() { if (admob != null) activity.runOnUiThread(admob::show); }

    // ---- dialogs and links ----
    public void doMsgBoxOnGL(final String title, final String text) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title).setMessage(text)
                .setPositiveButton(android.R.string.ok, null)
                .show());
    }

    public void doConfirmURLOnGL(final String title, final String text, final String url,
                                 final String yes, final String no) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title).setMessage(text)
                .setPositiveButton(yes, (d, w) -> openLink(url))
                .setNegativeButton(no, null)
                .show());
    }

    // TODO: post doNeverRateGL to the GL thread (the surface view's queueEvent) once the
    // activity has one; the native side expects it there.
    public void doRateOnGL(final String name, final String url) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(name)
                .setMessage("Enjoying " + name + "? Please rate it.")
                .setPositiveButton("Rate now", (d, w) -> {
                    openLink(url);
                    doNeverRateGL();
                })
                .setNeutralButton("Later", null)
                .setNegativeButton("Never", (d, w) -> doNeverRateGL())
                .show());
    }

    public void doShowMoreAppsGL(final String url) { activity.runOnUiThread(() -> openLink(url)); }

    public void doShareScreenGL(final String text, final String path) {
        activity.runOnUiThread(() -> {
            Intent share = new Intent(Intent.ACTION_SEND);
            share.setType("image/jpeg");
            share.putExtra(Intent.EXTRA_TEXT, text);
            // TODO: hand the picture over through a FileProvider; a plain file URI is refused on
            // Android 7 and later, so only the text is shared until the provider is declared.
            try {
                activity.startActivity(Intent.createChooser(share, null));
            } catch (ActivityNotFoundException ignored) {
            }
        });
    }

    // Opens only http(s) addresses, in whatever app the system picks.
    private void openLink(String url) {
        if (url == null || !(url.startsWith("http://") || url.startsWith("https://"))) return;
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException ignored) {
        }
    }
}
