// The host bridge in a web page: the saved picture handed to the page, which offers it as a
// download named "Tovani Care.png" (or to the share sheet), and the photo notice after that.
#pragma once

#include <functional>
#include <string>

#include "app/host_desktop.h"

namespace app {

// What the page did with the picture it was handed.
enum class PictureOutcome { Failed = 0, Downloaded = 1, Shared = 2 };

inline constexpr const char* kPictureDownloadName = "Tovani Care.png";
inline constexpr const char* kDownloadedNoticeText = "Photo saved in your downloads";
inline constexpr const char* kSharedNoticeText = "Photo shared";

class WebHost : public DesktopHost {
  public:
    // `offer` hands the picture's full path to the page (Module.savePicture), which answers
    // through pictureOffered, at once for a download, later for the share sheet.
    using PictureOffer = std::function<void(const std::string& path)>;

    // `noticeShown` is told each time the notice goes up (the page keeps a record for tests).
    WebHost(Links links, Banner& banner, std::function<double()> clock, PictureOffer offer,
            std::function<void()> noticeShown = {});

    void saveImageToGallery(const std::string& fileName) override;
    // The notice follows the picture: shown now if the page is done with it, else when it is.
    void showPhotoNotice() override;
    void pictureOffered(PictureOutcome outcome);

  private:
    void showNotice();

    Banner& banner_;
    std::function<double()> clock_;
    PictureOffer offer_;
    std::function<void()> noticeShown_;
    bool offering_ = false;     // the page has the picture and has not answered yet
    bool noticeWaits_ = false;  // the game asked for the notice while it had
    PictureOutcome last_ = PictureOutcome::Failed;
};

}  // namespace app
