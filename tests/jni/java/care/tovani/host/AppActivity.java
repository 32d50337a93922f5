// The host activity as the game expects it, recording every call for the tests.
package care.tovani.host;

public class AppActivity {
    private static final AppActivity instance = new AppActivity();
    private static final StringBuilder calls = new StringBuilder();

    public static Object getInstance() {
        calls.append("getInstance;");
        return instance;
    }

    public static void OpenMoreGame() {
        calls.append("OpenMoreGame;");
    }

    public void saveImageToGallery(String fileName) {
        calls.append("saveImageToGallery(").append(fileName).append(");");
    }

    public static void PhotoCall() {
        calls.append("PhotoCall;");
    }

    // Everything called since the last look, in order.
    public static String takeCalls() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }
}
