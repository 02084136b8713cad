package prankcall.host;

/**
 * The host's entry point for messages from the Java side to a named scene
 * object. The native method is registered by the host at start-up
 * (host::jni::RegisterNativeMessages); it may be called on any thread. The
 * message is queued and delivered on the host's main thread at the start of
 * its next frame. A null argument arrives as the empty string; a null object
 * or method name throws a RuntimeException and sends nothing.
 */
public final class NativeMessages {
    private NativeMessages() { }

    public static native void send(String objectName, String methodName, String argument);
}
