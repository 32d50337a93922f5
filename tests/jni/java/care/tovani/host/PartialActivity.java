// A host that has only the more-games page.
package care.tovani.host;

public class PartialActivity {
    public static void OpenMoreGame() {
        AppActivity.OpenMoreGame();
    }
}
