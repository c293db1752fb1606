package com.zorblix.engine;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.SocketTimeoutException;
import java.net.URL;
import java.util.Collections;
import java.util.HashSet;
import java.util.Locale;
import java.util.Set;

// The engine's HTTP requests on Android, made with the platform's HttpURLConnection so TLS
// uses the system's own stack and trust store. Called by the engine's HTTP worker, each
// request on a thread of its own; abortAll (main thread, at shutdown) cuts off the requests in
// flight.
// java.net only, so it runs on a plain JVM too.
public final class HttpHost {
    // What perform answers: the status (0 when none arrived), the body, and an error text
    // (null on a completed exchange, whatever its status).
    public static final class Result {
        public final int code;
        public final byte[] body;
        public final String error;

        Result(int code, byte[] body, String error) {
            this.code = code;
            this.body = body;
            this.error = error;
        }
    }

    private static final Set<HttpURLConnection> active =
            Collections.synchronizedSet(new HashSet<>());

    private HttpHost() {}

    // Only http and https; redirects are not followed (a 3xx is answered as it is). Times in
    // milliseconds, 0 for none: connectMs to connect, readMs without a byte, requestMs for the
    // whole request (a server trickling a byte now and then gets past readMs, not past this);
    // a body longer than maxBytes fails the request. A failed request answers no body.
    public static Result perform(String url, boolean post, byte[] body, String[] headers,
                                 int connectMs, int readMs, int requestMs, int maxBytes) {
        HttpURLConnection connection = null;
        int code = 0;
        final long deadline = requestMs > 0 ? System.nanoTime() + requestMs * 1_000_000L : 0;
        try {
            final URL address = new URL(url);
            final String scheme = address.getProtocol().toLowerCase(Locale.ROOT);
            if (!scheme.equals("http") && !scheme.equals("https")) {
                return new Result(0, new byte[0], "unsupported protocol " + scheme + ": only http and https addresses are fetched");
            }
            connection = (HttpURLConnection) address.openConnection();
            active.add(connection);
            connection.setInstanceFollowRedirects(false);
            connection.setUseCaches(false);
            connection.setConnectTimeout(within(connectMs, requestMs));
            connection.setReadTimeout(within(readMs, requestMs));
            for (String line : headers) {
                final int colon = line.indexOf(':');
                if (colon > 0) {
                    connection.setRequestProperty(line.substring(0, colon).trim(),
                                                  line.substring(colon + 1).trim());
                }
            }
            if (post) {
                connection.setRequestMethod("POST");
                connection.setDoOutput(true);
                connection.setFixedLengthStreamingMode(body.length);
                try (OutputStream out = connection.getOutputStream()) {
                    out.write(body);
                }
            }
            code = connection.getResponseCode();
            InputStream in = code >= 400 ? connection.getErrorStream() : connection.getInputStream();
            final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            if (in != null) {
                try (InputStream stream = in) {
                    final byte[] buffer = new byte[8192];
                    for (int n; (n = stream.read(buffer)) > 0;) {
                        if (deadline != 0 && System.nanoTime() - deadline > 0) {
                            return new Result(0, new byte[0], "time-out: the request took longer than "
                                                              + requestMs + " ms");
                        }
                        if (bytes.size() + n > maxBytes) {
                            return new Result(code, new byte[0],
                                              "response larger than " + maxBytes + " bytes");
                        }
                        bytes.write(buffer, 0, n);
                    }
                }
            }
            return new Result(code, bytes.toByteArray(), null);
        } catch (SocketTimeoutException e) {
            return new Result(code, new byte[0], "time-out: " + e.getMessage());
        } catch (IOException | RuntimeException e) {
            return new Result(code, new byte[0], String.valueOf(e.getMessage()));
        } finally {
            if (connection != null) {
                active.remove(connection);
                connection.disconnect();
            }
        }
    }

    // The smaller of two limits where 0 means none.
    private static int within(int limit, int overall) {
        if (limit <= 0) return Math.max(overall, 0);
        return overall > 0 ? Math.min(limit, overall) : limit;
    }

    public static void abortAll() {
        synchronized (active) {
            for (HttpURLConnection connection : active) {
                connection.disconnect();
            }
        }
    }
}
