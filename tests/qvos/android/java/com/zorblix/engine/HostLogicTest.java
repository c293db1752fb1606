package com.zorblix.engine;

import com.sun.net.httpserver.HttpServer;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;

// The Android-free logic of the Java host on a plain JVM: the GL thread queue, the link
// policy, the ad networks' default and the HTTP host (against a server on 127.0.0.1). Prints "N passed, M failed" and exits non-zero when
// anything failed.
public final class HostLogicTest {
    private static int passed;
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (ok) {
            ++passed;
        } else {
            failures.add(what);
        }
    }

    public static void main(String[] args) throws Exception {
        linkPolicy();
        queueRunsPostsOnlyOnTheGLThreadInOrder();
        drainOffTheGLThreadIsRefused();
        adNetworksWithoutTheirSdkCannotShow();
        httpHostExchangesWithALocalServer();
        for (String failure : failures) {
            System.out.println("FAILED: " + failure);
        }
        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static void linkPolicy() {
        String[] open = {"http://example.com/", "https://play.google.com/store/apps/details?id=a.b",
                         "HTTPS://Example.com/privacy", "https://example.com:8443/x#y"};
        String[] refused = {null, "", "intent://scan/#Intent;scheme=zxing;end", "file:///sdcard/x",
                            "javascript:alert(1)", "market://details?id=a.b", "https:///nohost",
                            "http//missing-colon", "https://exa mple.com/", "https://example.com/\n",
                            "content://com.zorblix.game.share/shots/_screen_.jpg", "ftp://example.com/"};
        for (String url : open) check(LinkPolicy.canOpen(url), "opens " + url);
        for (String url : refused) check(!LinkPolicy.canOpen(url), "refuses " + url);
    }

    private static void queueRunsPostsOnlyOnTheGLThreadInOrder() throws Exception {
        final List<Runnable> woken = new ArrayList<>();
        GLThreadQueue queue = new GLThreadQueue(woken::add);
        final List<String> ran = new ArrayList<>();
        final AtomicReference<Thread> ranOn = new AtomicReference<>();
        queue.post(() -> { ran.add("a"); ranOn.set(Thread.currentThread()); });
        queue.post(() -> ran.add("b"));
        check(ran.isEmpty(), "nothing runs on the posting thread");
        check(queue.pendingCount() == 2 && woken.size() == 2, "both queued, the GL thread woken");

        Thread gl = new Thread(() -> {
            woken.get(0).run();  // what queueEvent runs on the GL thread
            queue.post(() -> ran.add("c"));  // posted on the GL thread: runs at once, in order
        });
        gl.start();
        gl.join();
        check(String.join("", ran).equals("abc"), "ran in the order posted: " + ran);
        check(ranOn.get() == gl, "ran on the GL thread");
        check(queue.pendingCount() == 0, "queue empty");
    }

    private static void drainOffTheGLThreadIsRefused() throws Exception {
        GLThreadQueue queue = new GLThreadQueue(drain -> {});
        final CountDownLatch attached = new CountDownLatch(1);
        Thread gl = new Thread(() -> { queue.attachGLThread(); attached.countDown(); });
        gl.start();
        attached.await();
        gl.join();
        final boolean[] ran = {false};
        queue.post(() -> ran[0] = true);
        boolean refused = false;
        try {
            queue.drain();
        } catch (IllegalStateException e) {
            refused = true;
        }
        check(refused && !ran[0] && queue.pendingCount() == 1,
              "a drain off the GL thread throws and runs nothing");
    }

    private static void reply(com.sun.net.httpserver.HttpExchange exchange, int code, byte[] body)
            throws IOException {
        exchange.sendResponseHeaders(code, body.length == 0 ? -1 : body.length);
        try (OutputStream out = exchange.getResponseBody()) {
            out.write(body);
        }
    }

    private static void httpHostExchangesWithALocalServer() throws Exception {
        HttpServer server = HttpServer.create(
                new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/echo", exchange -> {
            byte[] body;
            try (InputStream in = exchange.getRequestBody()) {
                body = in.readAllBytes();
            }
            String answer = exchange.getRequestMethod() + " "
                    + exchange.getRequestHeaders().getFirst("X-Probe") + " "
                    + new String(body, StandardCharsets.UTF_8);
            reply(exchange, 200, answer.getBytes(StandardCharsets.UTF_8));
        });
        server.createContext("/moved", exchange -> {
            exchange.getResponseHeaders().add("Location", "/echo");
            reply(exchange, 302, new byte[0]);
        });
        server.createContext("/missing", exchange -> reply(exchange, 404, "gone".getBytes()));
        server.createContext("/big", exchange -> reply(exchange, 200, new byte[100000]));
        // One byte every 50 ms for 2 s: never silent for a read time-out.
        server.createContext("/trickle", exchange -> {
            exchange.sendResponseHeaders(200, 40);
            try (OutputStream out = exchange.getResponseBody()) {
                for (int i = 0; i < 40; ++i) {
                    out.write('x');
                    out.flush();
                    Thread.sleep(50);
                }
            } catch (InterruptedException | IOException e) {
                // the client gave up
            }
        });
        server.start();
        try {
            String base = "http://127.0.0.1:" + server.getAddress().getPort();
            byte[] form = "a=1&b=\u00e9".getBytes(StandardCharsets.UTF_8);
            HttpHost.Result post = HttpHost.perform(base + "/echo", true, form,
                    new String[] {"X-Probe: yes", "Content-Type: application/x-www-form-urlencoded"},
                    5000, 5000, 0, 1 << 20);
            check(post.error == null && post.code == 200
                  && new String(post.body, StandardCharsets.UTF_8).equals("POST yes a=1&b=\u00e9"),
                  "a POST carries its body and headers: " + post.code + " " + post.error);
            HttpHost.Result moved = HttpHost.perform(base + "/moved", false, new byte[0],
                                                     new String[0], 5000, 5000, 0, 1 << 20);
            check(moved.error == null && moved.code == 302, "a redirect is not followed");
            HttpHost.Result missing = HttpHost.perform(base + "/missing", false, new byte[0],
                                                       new String[0], 5000, 5000, 0, 1 << 20);
            check(missing.error == null && missing.code == 404
                  && new String(missing.body, StandardCharsets.UTF_8).equals("gone"),
                  "a 404 keeps its code and body");
            HttpHost.Result big = HttpHost.perform(base + "/big", false, new byte[0],
                                                   new String[0], 5000, 5000, 0, 1000);
            check(big.error != null && big.error.contains("larger than 1000"),
                  "a body over the limit fails: " + big.error);
            HttpHost.Result trickle = HttpHost.perform(base + "/trickle", false, new byte[0],
                                                       new String[0], 5000, 1000, 300, 1 << 20);
            check(trickle.error != null && trickle.error.startsWith("time-out")
                  && trickle.body.length == 0,
                  "the whole-request deadline cuts off a trickling answer: " + trickle.error);
            HttpHost.Result file = HttpHost.perform("file:///etc/passwd", false, new byte[0],
                                                    new String[0], 5000, 5000, 0, 1 << 20);
            check(file.error != null && file.body.length == 0, "only http and https are fetched");
        } finally {
            server.stop(0);
        }
    }

    private static void adNetworksWithoutTheirSdkCannotShow() {
        final List<String> log = new ArrayList<>();
        Interstitial admob = Interstitials.create(Interstitials.ADMOB, "AdMob", new Object(), log::add);
        Interstitial cb = Interstitials.create(Interstitials.CHARTBOOST, "Chartboost", new Object(),
                                               log::add);
        check(!admob.canShow() && !admob.isShowing() && !cb.canShow() && !cb.isShowing(),
              "no SDK: never showing, cannot show");
        log.clear();
        admob.show();
        check(log.size() == 1 && log.get(0).contains("cannot show"), "show logs cannot show: " + log);
        // A class that is not an adapter is not taken for one.
        Interstitial wrong = Interstitials.create("java.lang.String", "X", "context", log::add);
        check(wrong instanceof NoInterstitial, "a non-adapter class gives the stand-in");
    }
}
