// A host whose activity is not there yet.
package care.tovani.host;

public class NullInstanceActivity {
    public static Object getInstance() {
        return null;
    }

    public void saveImageToGallery(String fileName) {
        throw new IllegalStateException("no instance should be called");
    }
}
