package com.zorblix.engine;

import java.util.function.Consumer;

// Finds the adapter of an ad network by its class name. The Gradle switch of a network adds
// that class (and the network's SDK) to the build; without it, the name is not found and the
// network answers "cannot show" through NoInterstitial. Android-free: the adapter is made
// with whatever single argument its constructor takes (the activity on Android).
public final class Interstitials {
    public static final String ADMOB = "com.zorblix.game.ads.AdMobInterstitial";
    public static final String CHARTBOOST = "com.zorblix.game.ads.ChartboostInterstitial";

    private Interstitials() {}

    public static Interstitial create(String className, String network, Object context,
                                      Consumer<String> log) {
        try {
            Class<?> type = Class.forName(className);
            for (java.lang.reflect.Constructor<?> constructor : type.getConstructors()) {
                Class<?>[] parameters = constructor.getParameterTypes();
                if (parameters.length == 1 && parameters[0].isInstance(context)
                        && Interstitial.class.isAssignableFrom(type)) {
                    return (Interstitial) constructor.newInstance(context);
                }
            }
            log.accept(network + ": " + className + " has no usable constructor");
        } catch (ClassNotFoundException e) {
            log.accept(network + ": not in this build");
        } catch (ReflectiveOperationException | RuntimeException e) {
            log.accept(network + ": cannot start its adapter: " + e);
        }
        return new NoInterstitial(network, log);
    }
}
