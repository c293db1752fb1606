package com.zorblix.engine;

import java.util.ArrayList;
import java.util.List;

// Test build of the audio host: the same methods as the Android one (SoundPool, MediaPlayer),
// but each call is written down as text for the native test to read back, and the answers are
// fixed: every name that does not start with "missing" plays.
public final class AudioHost {
    private final List<String> calls = new ArrayList<>();
    private boolean musicPlaying;

    private synchronized boolean note(String call, String name) {
        calls.add(call);
        return !name.startsWith("missing");
    }

    public synchronized String takeCalls() {
        String out = String.join(" | ", calls);
        calls.clear();
        return out;
    }

    public synchronized boolean preloadEffect(boolean packaged, String name) {
        return note("preload " + packaged + " " + name, name);
    }
    public synchronized void unloadEffect(boolean packaged, String name) {
        note("unload " + packaged + " " + name, name);
    }
    public synchronized boolean playEffect(int id, boolean packaged, String name, boolean loop,
                                           float pitch, float pan, float gain) {
        return note("play " + id + " " + packaged + " " + name + " loop=" + loop + " pitch=" + pitch
                    + " pan=" + pan + " gain=" + gain, name);
    }
    public synchronized void stopEffect(int id) { note("stop " + id, ""); }
    public synchronized void stopAllEffects() { note("stopAll", ""); }
    public synchronized void setEffectsVolume(float volume) { note("effectsVolume " + volume, ""); }
    public synchronized boolean playMusic(boolean packaged, String name, boolean loop) {
        musicPlaying = !name.startsWith("missing");
        return note("music " + packaged + " " + name + " loop=" + loop, name);
    }
    public synchronized void stopMusic(boolean releaseData) {
        musicPlaying = false;
        note("stopMusic " + releaseData, "");
    }
    public synchronized void pauseMusic() { musicPlaying = false; note("pauseMusic", ""); }
    public synchronized void resumeMusic() { musicPlaying = true; note("resumeMusic", ""); }
    public synchronized boolean isMusicPlaying() { return musicPlaying; }
    public synchronized void setMusicVolume(float volume) { note("musicVolume " + volume, ""); }
}
