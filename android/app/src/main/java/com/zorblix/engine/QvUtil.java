package com.zorblix.engine;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.ClipData;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.Settings;
import android.util.Log;

import androidx.core.content.FileProvider;

import java.io.File;
import java.text.DateFormat;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;
import java.util.TimeZone;

// The Android host of the native framework: device and app queries, dialogs, interstitial ads,
// the rating prompt, link opening and sharing, called by method name from the GL thread
// through JNI. Dialogs, links and ads run on the UI thread and every method returns at once;
// what the player answers reaches native code only through the GL thread queue.
public class QvUtil {
    private static final String TAG = "QVQV";

    private final Activity activity;
    private final NativeCalls natives;
    // The networks whose SDK this build has (Gradle switches); the others answer "cannot show".
    // Read on the GL thread, replaced on the UI thread.
    private volatile Interstitial chartboost = new NoInterstitial("Chartboost", QvUtil::log);
    private volatile Interstitial admob = new NoInterstitial("AdMob", QvUtil::log);

    public QvUtil(Activity activity, NativeCalls natives) {
        this.activity = activity;
        this.natives = natives;
    }

    // UI thread, once the framework has this host: the adapters ask for their ids through the
    // id natives, whose answers need the framework's host to build the app's settings.
    public void startInterstitials() {
        setInterstitials(
                Interstitials.create(Interstitials.CHARTBOOST, "Chartboost", activity, QvUtil::log),
                Interstitials.create(Interstitials.ADMOB, "AdMob", activity, QvUtil::log));
    }

    public void setInterstitials(Interstitial chartboost, Interstitial admob) {
        this.chartboost = chartboost;
        this.admob = admob;
    }

    private static void log(String text) { Log.i(TAG, text); }

    // ---- natives (the id queries on the UI thread; the rest only through NativeCalls) ----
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
    public boolean isShowingCBGL() { return chartboost.isShowing(); }
    public boolean isShowingAdmobGL() { return admob.isShowing(); }
    public boolean canShowCBGL() { return chartboost.canShow(); }
    public boolean canShowAdmobGL() { return admob.canShow(); }
    public void doShowCBGL() { activity.runOnUiThread(chartboost::show); }
    public void doShowAdmobGL() { activity.runOnUiThread(admob::show); }

    // ---- dialogs and links (never blocking; none shown once the activity is going) ----
    private void onUi(Runnable dialog) {
        activity.runOnUiThread(() -> {
            if (!activity.isFinishing()) dialog.run();
        });
    }

    public void doMsgBoxOnGL(final String title, final String text) {
        onUi(() -> new AlertDialog.Builder(activity)
                .setTitle(title).setMessage(text)
                .setPositiveButton(android.R.string.ok, null)
                .show());
    }

    public void doConfirmURLOnGL(final String title, final String text, final String url,
                                 final String yes, final String no) {
        onUi(() -> new AlertDialog.Builder(activity)
                .setTitle(title).setMessage(text)
                .setPositiveButton(yes, (d, w) -> openLink(url))
                .setNegativeButton(no, null)
                .show());
    }

    // Rating or refusing ends the questions for this app version: the never-rate flag is
    // written by the GL thread (natives.neverRate), never from this dialog's thread.
    public void doRateOnGL(final String name, final String url) {
        onUi(() -> new AlertDialog.Builder(activity)
                .setTitle(name)
                .setMessage("Enjoying " + name + "? Please rate it.")
                .setPositiveButton("Rate now", (d, w) -> {
                    openLink(url);
                    natives.neverRate();
                })
                .setNeutralButton("Later", null)
                .setNegativeButton("Never", (d, w) -> natives.neverRate())
                .show());
    }

    public void doShowMoreAppsGL(final String url) { activity.runOnUiThread(() -> openLink(url)); }

    // The screenshot goes as a picture with its text: a content URI from the app's file
    // provider (res/xml/file_paths.xml), readable by the app the player picks and no other.
    public void doShareScreenGL(final String text, final String path) {
        activity.runOnUiThread(() -> {
            Intent share = new Intent(Intent.ACTION_SEND);
            share.putExtra(Intent.EXTRA_TEXT, text);
            share.setType("text/plain");
            try {
                Uri picture = FileProvider.getUriForFile(
                        activity, activity.getPackageName() + ".share", new File(path));
                share.setType("image/jpeg");
                share.putExtra(Intent.EXTRA_STREAM, picture);
                share.setClipData(ClipData.newRawUri(null, picture));
                share.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            } catch (IllegalArgumentException e) {
                log("share: " + path + " is outside the shared folder; sharing the text only");
            }
            try {
                activity.startActivity(Intent.createChooser(share, null));
            } catch (ActivityNotFoundException e) {
                log("share: no app can share");
            }
        });
    }

    // Opens only what LinkPolicy allows, in whatever app the system picks.
    private void openLink(String url) {
        if (!LinkPolicy.canOpen(url)) {
            log("link refused: " + url);
            return;
        }
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException e) {
            log("no app opens " + url);
        }
    }
}
