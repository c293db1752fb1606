package com.zorblix.engine;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

// The game's sound on Android, called by the engine's JavaAudioBackend on the GL thread:
// effects through SoundPool, the one music track through MediaPlayer, so the platform decodes
// WAV and MP3. Names are package names (the APK's assets, stored uncompressed) or file paths.
public final class AudioHost {
    private static final String TAG = "zorblix";
    private static final int MAX_STREAMS = 8;

    private final AssetManager assets;
    private final SoundPool pool;
    private final Map<String, Integer> sounds = new HashMap<>();  // name -> SoundPool sample
    private final Set<Integer> loaded = new HashSet<>();
    // Effects asked for before their sample finished loading play once the load is done.
    private final Map<Integer, List<Runnable>> waiting = new HashMap<>();
    private final Map<Integer, Integer> streams = new HashMap<>();  // engine id -> stream
    private MediaPlayer music;
    private float effectsVolume = 1f;
    private float musicVolume = 1f;

    public AudioHost(AssetManager assets) {
        this.assets = assets;
        pool = new SoundPool.Builder()
                .setMaxStreams(MAX_STREAMS)
                .setAudioAttributes(new AudioAttributes.Builder()
                        .setUsage(AudioAttributes.USAGE_GAME)
                        .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION).build())
                .build();
        pool.setOnLoadCompleteListener((p, sample, status) -> {
            synchronized (this) {
                if (status == 0) loaded.add(sample);
                List<Runnable> plays = waiting.remove(sample);
                if (plays != null && status == 0) {
                    for (Runnable play : plays) play.run();
                }
            }
        });
    }

    private int sample(boolean packaged, String name) {
        Integer known = sounds.get(name);
        if (known != null) return known;
        int id = 0;
        try {
            if (packaged) {
                try (AssetFileDescriptor fd = assets.openFd(name)) {
                    id = pool.load(fd, 1);
                }
            } else {
                id = pool.load(name, 1);
            }
        } catch (IOException e) {
            Log.e(TAG, "audio: cannot open " + name + ": " + e);
        }
        if (id != 0) sounds.put(name, id);
        return id;
    }

    public synchronized boolean preloadEffect(boolean packaged, String name) {
        return sample(packaged, name) != 0;
    }

    public synchronized void unloadEffect(boolean packaged, String name) {
        Integer id = sounds.remove(name);
        if (id != null) {
            pool.unload(id);
            loaded.remove(id);
            waiting.remove(id);
        }
    }

    public synchronized boolean playEffect(int id, boolean packaged, String name, boolean loop,
                                           float pitch, float pan, float gain) {
        final int sample = sample(packaged, name);
        if (sample == 0) return false;
        final float volume = gain * effectsVolume;
        // Constant-power pan would be nicer; SoundPool takes two plain gains.
        final float left = volume * Math.min(1f, 1f - pan);
        final float right = volume * Math.min(1f, 1f + pan);
        final float rate = Math.max(0.5f, Math.min(2f, pitch));
        Runnable play = () -> {
            int stream = pool.play(sample, left, right, 1, loop ? -1 : 0, rate);
            if (stream != 0) streams.put(id, stream);
        };
        if (loaded.contains(sample)) play.run();
        else waiting.computeIfAbsent(sample, k -> new ArrayList<>()).add(play);
        return true;
    }

    public synchronized void stopEffect(int id) {
        Integer stream = streams.remove(id);
        if (stream != null) pool.stop(stream);
    }

    public synchronized void stopAllEffects() {
        for (int stream : streams.values()) pool.stop(stream);
        streams.clear();
        waiting.clear();
    }

    public synchronized void setEffectsVolume(float volume) {
        effectsVolume = volume;
    }

    public synchronized boolean playMusic(boolean packaged, String name, boolean loop) {
        stopMusic(true);
        MediaPlayer player = new MediaPlayer();
        try {
            if (packaged) {
                try (AssetFileDescriptor fd = assets.openFd(name)) {
                    player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
                }
            } else {
                player.setDataSource(name);
            }
            player.setLooping(loop);
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
            player.start();
        } catch (IOException | RuntimeException e) {
            Log.e(TAG, "audio: cannot play " + name + ": " + e);
            player.release();
            return false;
        }
        music = player;
        return true;
    }

    public synchronized void stopMusic(boolean releaseData) {
        if (music == null) return;
        music.stop();
        music.release();
        music = null;
    }

    public synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) music.pause();
    }

    public synchronized void resumeMusic() {
        if (music != null && !music.isPlaying()) music.start();
    }

    public synchronized boolean isMusicPlaying() {
        return music != null && music.isPlaying();
    }

    public synchronized void setMusicVolume(float volume) {
        musicVolume = volume;
        if (music != null) music.setVolume(volume, volume);
    }

    // The activity is gone: every player lets go of its decoder.
    public synchronized void release() {
        stopMusic(true);
        pool.release();
    }
}
