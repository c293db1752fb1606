package com.zorblix.engine;

import java.net.URI;
import java.net.URISyntaxException;
import java.util.Locale;

// Which addresses the host opens for the game (store pages, the publisher's apps, the privacy
// policy, promoted apps): only well-formed http and https addresses with a host. Anything else
// (intent:, file:, javascript:, market: or a malformed text from the server) is refused, so
// text that came over the network can never start another app's component or read a file.
// Android-free, so it is tested on a plain JVM.
public final class LinkPolicy {
    private LinkPolicy() {}

    public static boolean canOpen(String url) {
        if (url == null || url.isEmpty()) {
            return false;
        }
        for (int i = 0; i < url.length(); ++i) {
            final char c = url.charAt(i);
            if (c <= ' ' || c == 0x7f) {
                return false;
            }
        }
        try {
            final URI uri = new URI(url);
            final String scheme = uri.getScheme();
            if (scheme == null) {
                return false;
            }
            final String lower = scheme.toLowerCase(Locale.ROOT);
            return (lower.equals("http") || lower.equals("https")) && uri.getHost() != null
                    && !uri.getHost().isEmpty();
        } catch (URISyntaxException e) {
            return false;
        }
    }
}
