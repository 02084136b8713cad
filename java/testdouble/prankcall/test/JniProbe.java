package prankcall.test;

import java.util.ArrayList;
import java.util.List;
import prankcall.host.NativeMessages;

/** Static methods of every shape the host's JNI layer supports, for its tests. */
public final class JniProbe {
    private static int runs;

    private JniProbe() { }

    public static synchronized void run() { ++runs; }

    public static synchronized int runs() { return runs; }

    public static synchronized void resetRuns() { runs = 0; }

    public static boolean negate(boolean value) { return !value; }

    public static int add(int left, int right) { return left + right; }

    public static String echo(String text) { return text; }

    public static boolean isNull(String text) { return text == null; }

    public static String nothing() { return null; }

    public static String describe(String text, int number, boolean flag) { return text + "|" + number + "|" + flag; }

    /** The code points of the text as "U+XXXX" words, to check the crossing independently of the host's decoder. */
    public static String codePoints(String text)
    {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(code -> {
            if (out.length() > 0) {
                out.append(' ');
            }
            out.append(String.format("U+%04X", code));
        });
        return out.toString();
    }

    /** A string holding the given UTF-16 units, unpaired surrogates included. */
    public static String fromUnits(String hexUnits)
    {
        StringBuilder out = new StringBuilder();
        for (String unit : hexUnits.trim().split(" +")) {
            out.append((char)Integer.parseInt(unit, 16));
        }
        return out.toString();
    }

    public static void fail(String message) { throw new IllegalStateException(message); }

    public static int failWithoutMessage() { throw new UnsupportedOperationException(); }

    /**
     * Sends messages from `threads` Java threads at once, `perThread` each, to
     * object "Receiver", method "OnMessage", argument "thread:index". Returns
     * the first failure's text, or "" when every send went through.
     */
    public static String sendFromThreads(int threads, int perThread) throws InterruptedException
    {
        List<Thread> started = new ArrayList<>();
        List<String> failures = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            Thread worker = new Thread(() -> {
                try {
                    for (int i = 0; i < perThread; ++i) {
                        NativeMessages.send("Receiver", "OnMessage", thread + ":" + i);
                    }
                } catch (RuntimeException error) {
                    synchronized (failures) {
                        failures.add(error.toString());
                    }
                }
            });
            worker.start();
            started.add(worker);
        }
        for (Thread worker : started) {
            worker.join();
        }
        return failures.isEmpty() ? "" : failures.get(0);
    }
}
