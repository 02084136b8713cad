package com.zelvo.sdk;

import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.Map;
import prankcall.host.NativeMessages;

/**
 * Desktop test double of the native SDK's bridge class: every static method
 * the app calls, with the same Java types. Each call is recorded as
 * "Method(arg1,arg2)" (strings as they are, null as "null"); the record keeps
 * the latest RECORD_LIMIT calls, so that a long run's memory does not grow
 * with its length, and counts them all. Answers are
 * scriptable; unscripted, every yes/no question answers true, the ad types 0,
 * the access token "", and a remote key nobody set answers the remote
 * defaults (false, 0 and "" unless set with setRemoteDefaults). The desktop
 * runner scripts it with the desktop stub's answers before each run, so that
 * a scenario sees the same values on either bridge.
 *
 * Callbacks go, as the real SDK sends them, through the host's native-message
 * entry point to the object "ZelvoSdkHelper", while the call runs; the host
 * delivers them at its next frame: ShowInterAds(code) sends OnShowInterAds
 * with the code as decimal text, ShowVideoAds(placement, code) sends
 * OnVideoRewardedWithCode with the code, RequestCameraPermission sends
 * OnCameraPermissionGranted or OnCameraPermissionDenied with the scripted
 * instruction. The calls without a request code send nothing.
 */
public final class AndroidBridge {
    public static final String SDK_OBJECT_NAME = "ZelvoSdkHelper";

    public static final int RECORD_LIMIT = 10000;

    private static final ArrayDeque<String> CALLS = new ArrayDeque<>();
    private static int callCount = 0;
    private static final Map<String, String> ANSWERS = new HashMap<>();
    private static final Map<String, String> REMOTE = new HashMap<>();
    private static final Map<String, String> THROWS = new HashMap<>();
    private static final String[] QUESTIONS = {
        "IsRewardedVideoAvailable",
        "IsOnline",
        "IsInterAdsAvailable",
        "IsCameraPermissionGranted",
        "IsShowReloadAd",
        "IsShowSettingAd",
        "IsOpenAppAdsAvailable",
        "IsConsentFlowFinish",
        "AdMobCanRequestAds",
        "GetGameplayAdType",
        "GetRectAdType",
        "GetCurrentAccessToken",
    };
    private static boolean unsetRemoteBool = false;
    private static int unsetRemoteInt = 0;
    private static String unsetRemoteString = "";
    private static boolean callbacksEnabled = true;
    private static boolean cameraGranted = true;
    private static String cameraDeniedInstruction = "";

    private AndroidBridge() { }

    // ---- scripting, for tests ----

    /** The latest calls since the last clear, at most RECORD_LIMIT, one per line. */
    public static synchronized String calls() { return String.join("\n", CALLS); }

    /** Every call since the last clear, kept or not. */
    public static synchronized int callCount() { return callCount; }

    public static synchronized void clearCalls()
    {
        CALLS.clear();
        callCount = 0;
    }

    /** Forgets calls, answers, remote values, scripted failures and callback settings. */
    public static synchronized void reset()
    {
        clearCalls();
        ANSWERS.clear();
        REMOTE.clear();
        THROWS.clear();
        unsetRemoteBool = false;
        unsetRemoteInt = 0;
        unsetRemoteString = "";
        callbacksEnabled = true;
        cameraGranted = true;
        cameraDeniedInstruction = "";
    }

    /** Scripts the answer of a question method ("true"/"false", a number, or the token); null restores the default. */
    public static synchronized void setAnswer(String method, String value)
    {
        for (String question : QUESTIONS) {
            if (question.equals(method)) {
                if (value == null) {
                    ANSWERS.remove(method);
                } else {
                    ANSWERS.put(method, value);
                }
                return;
            }
        }
        throw new IllegalArgumentException("not a question of the bridge: " + method);
    }

    /** Sets a remote-configuration value (null: a null string, 0, false). */
    public static synchronized void setRemote(String key, String value) { REMOTE.put(key, value); }

    public static synchronized void clearRemote() { REMOTE.clear(); }

    /** What a remote key that was never set answers, per kind (a null string reads as ""). */
    public static synchronized void setRemoteDefaults(boolean boolValue, int intValue, String stringValue)
    {
        unsetRemoteBool = boolValue;
        unsetRemoteInt = intValue;
        unsetRemoteString = stringValue == null ? "" : stringValue;
    }

    /** Makes every later call of the method throw IllegalStateException(message); null stops it. */
    public static synchronized void setThrow(String method, String message)
    {
        if (message == null) {
            THROWS.remove(method);
        } else {
            THROWS.put(method, message);
        }
    }

    public static synchronized void setCallbacksEnabled(boolean enabled) { callbacksEnabled = enabled; }

    /** What RequestCameraPermission answers: granted, or denied with the instruction. */
    public static synchronized void setCameraPermissionResult(boolean granted, String instruction)
    {
        cameraGranted = granted;
        cameraDeniedInstruction = instruction == null ? "" : instruction;
    }

    /** Sends any callback to "ZelvoSdkHelper" as the SDK would, enabled or not. */
    public static void sendCallback(String method, String argument)
    {
        NativeMessages.send(SDK_OBJECT_NAME, method, argument);
    }

    // ---- bookkeeping ----

    private static synchronized void record(String method, Object... args)
    {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) {
                call.append(',');
            }
            call.append(args[i]);
        }
        if (CALLS.size() == RECORD_LIMIT) {
            CALLS.removeFirst();
        }
        CALLS.addLast(call.append(')').toString());
        if (callCount < Integer.MAX_VALUE) {
            ++callCount;
        }
        String failure = THROWS.get(method);
        if (failure != null) {
            throw new IllegalStateException(failure);
        }
    }

    private static synchronized String answer(String method, String fallback)
    {
        return ANSWERS.getOrDefault(method, fallback);
    }

    private static boolean yes(String method) { return Boolean.parseBoolean(answer(method, "true")); }


    private static void callback(String method, String argument)
    {
        boolean enabled;
        synchronized (AndroidBridge.class) {
            enabled = callbacksEnabled;
        }
        if (enabled) {
            sendCallback(method, argument);
        }
    }

    // ---- the SDK's methods ----

    public static void WarmUp() { record("WarmUp"); }

    public static boolean IsRewardedVideoAvailable()
    {
        record("IsRewardedVideoAvailable");
        return yes("IsRewardedVideoAvailable");
    }

    public static boolean IsOnline()
    {
        record("IsOnline");
        return yes("IsOnline");
    }

    public static void ShowVideoReward() { record("ShowVideoReward"); }

    public static boolean IsInterAdsAvailable()
    {
        record("IsInterAdsAvailable");
        return yes("IsInterAdsAvailable");
    }

    public static void ShowInterAds(int requestCode)
    {
        record("ShowInterAds", requestCode);
        callback("OnShowInterAds", Integer.toString(requestCode));
    }

    public static void ShowInterAds() { record("ShowInterAds"); }

    public static void ShowVideoAds(String placement, int requestCode)
    {
        record("ShowVideoAds", placement, requestCode);
        callback("OnVideoRewardedWithCode", Integer.toString(requestCode));
    }

    public static void LogEvent(String eventName, String eventData) { record("LogEvent", eventName, eventData); }

    public static void ActiveFlashLight() { record("ActiveFlashLight"); }

    public static void OpenInternetSetting() { record("OpenInternetSetting"); }

    public static void ShowBanner() { record("ShowBanner"); }

    public static void HideBanner() { record("HideBanner"); }

    public static void ShowNativeRectAd() { record("ShowNativeRectAd"); }

    public static void HideNativeRectAd() { record("HideNativeRectAd"); }

    public static void ShowNativeBannerAd() { record("ShowNativeBannerAd"); }

    public static void HideNativeBannerAd() { record("HideNativeBannerAd"); }

    public static int GetGameplayAdType()
    {
        record("GetGameplayAdType");
        return Integer.parseInt(answer("GetGameplayAdType", "0").trim());
    }

    public static int GetRectAdType()
    {
        record("GetRectAdType");
        return Integer.parseInt(answer("GetRectAdType", "0").trim());
    }

    public static void ShowMRECT() { record("ShowMRECT"); }

    public static void HideMRECT() { record("HideMRECT"); }

    public static void SetDebug(boolean isDebug) { record("SetDebug", isDebug); }

    public static void OpenLoginScene() { record("OpenLoginScene"); }

    public static void SetRefCodeCached(String refCode) { record("SetRefCodeCached", refCode); }

    public static void GetUserInfo(String accessToken) { record("GetUserInfo", accessToken); }

    public static void RefCheckIn(String accessToken, String refCode) { record("RefCheckIn", accessToken, refCode); }

    public static String GetCurrentAccessToken()
    {
        record("GetCurrentAccessToken");
        return answer("GetCurrentAccessToken", "");
    }

    public static void JoinCampaign(String accessToken) { record("JoinCampaign", accessToken); }

    public static void OpenRate() { record("OpenRate"); }

    public static boolean IsCameraPermissionGranted()
    {
        record("IsCameraPermissionGranted");
        return yes("IsCameraPermissionGranted");
    }

    public static void RequestCameraPermission()
    {
        record("RequestCameraPermission");
        boolean granted;
        String instruction;
        synchronized (AndroidBridge.class) {
            granted = cameraGranted;
            instruction = cameraDeniedInstruction;
        }
        if (granted) {
            callback("OnCameraPermissionGranted", "");
        } else {
            callback("OnCameraPermissionDenied", instruction);
        }
    }

    public static void ShowAppSetting() { record("ShowAppSetting"); }

    public static boolean IsShowReloadAd()
    {
        record("IsShowReloadAd");
        return yes("IsShowReloadAd");
    }

    public static boolean IsShowSettingAd()
    {
        record("IsShowSettingAd");
        return yes("IsShowSettingAd");
    }

    public static int GetRemoteConfigIntValue(String key)
    {
        record("GetRemoteConfigIntValue", key);
        synchronized (AndroidBridge.class) {
            if (!REMOTE.containsKey(key)) {
                return unsetRemoteInt;
            }
            String value = REMOTE.get(key);
            return value == null ? 0 : Integer.parseInt(value.trim());
        }
    }

    public static String GetRemoteConfigStringValue(String key)
    {
        record("GetRemoteConfigStringValue", key);
        synchronized (AndroidBridge.class) {
            return REMOTE.containsKey(key) ? REMOTE.get(key) : unsetRemoteString;
        }
    }

    public static boolean GetRemoteConfigBoolValue(String key)
    {
        record("GetRemoteConfigBoolValue", key);
        synchronized (AndroidBridge.class) {
            return REMOTE.containsKey(key) ? Boolean.parseBoolean(REMOTE.get(key)) : unsetRemoteBool;
        }
    }

    public static void LoadFBNative() { record("LoadFBNative"); }

    public static void ShowFBNative() { record("ShowFBNative"); }

    public static void HideFBNative() { record("HideFBNative"); }

    public static void HideAllBannerAds() { record("HideAllBannerAds"); }

    public static void HideAllRectAds() { record("HideAllRectAds"); }

    public static void LoadOpenAppAds() { record("LoadOpenAppAds"); }

    public static void ShowOpenAppAds() { record("ShowOpenAppAds"); }

    public static boolean IsOpenAppAdsAvailable()
    {
        record("IsOpenAppAdsAvailable");
        return yes("IsOpenAppAdsAvailable");
    }

    public static void DisableAdsInter() { record("DisableAdsInter"); }

    public static void EnableAdsInter() { record("EnableAdsInter"); }

    public static boolean IsConsentFlowFinish()
    {
        record("IsConsentFlowFinish");
        return yes("IsConsentFlowFinish");
    }

    public static boolean AdMobCanRequestAds()
    {
        record("AdMobCanRequestAds");
        return yes("AdMobCanRequestAds");
    }

    public static void DisableResumeAds() { record("DisableResumeAds"); }

    public static void EnableResumeAds() { record("EnableResumeAds"); }

    public static void LoadCollapsibleBanner() { record("LoadCollapsibleBanner"); }

    public static void ShowFreeMrec(String position, int offsetY) { record("ShowFreeMrec", position, offsetY); }

    public static void HideFreeMrec() { record("HideFreeMrec"); }
}
