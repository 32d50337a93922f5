// A host whose every method fails.
package care.tovani.host;

public class ThrowingActivity {
    public static Object getInstance() {
        return new ThrowingActivity();
    }

    public static void OpenMoreGame() {
        throw new IllegalStateException("no store on this device");
    }

    public void saveImageToGallery(String fileName) {
        throw new SecurityException("no permission for the gallery");
    }

    public static void PhotoCall() {
        throw new RuntimeException("no window for the notice");
    }
}
