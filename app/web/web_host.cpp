// The web page's host: the picture handed to the page, the notice once the page is done with it.
#include "app/web/web_host.h"

#include "engine/file_utils.h"
#include "engine/log.h"

namespace app {

WebHost::WebHost(Links links, Banner& banner, std::function<double()> clock, PictureOffer offer,
                 std::function<void()> noticeShown)
    : DesktopHost(std::move(links), banner, clock),
      banner_(banner),
      clock_(std::move(clock)),
      offer_(std::move(offer)),
      noticeShown_(std::move(noticeShown)) {}

void WebHost::saveImageToGallery(const std::string& fileName) {
    offering_ = true;
    noticeWaits_ = false;
    last_ = PictureOutcome::Failed;
    offer_(engine::fileUtils().writablePath() + fileName);
}

void WebHost::pictureOffered(PictureOutcome outcome) {
    offering_ = false;
    last_ = outcome;
    if (outcome == PictureOutcome::Failed) engine::log("host: the picture could not be offered");
    if (noticeWaits_) {
        noticeWaits_ = false;
        showNotice();
    }
}

void WebHost::showPhotoNotice() {
    if (offering_) {
        noticeWaits_ = true;
        return;
    }
    showNotice();
}

// A picture that went nowhere (a failed download, a share sheet closed) gets no notice.
void WebHost::showNotice() {
    if (last_ == PictureOutcome::Failed) return;
    banner_.show(last_ == PictureOutcome::Shared ? kSharedNoticeText : kDownloadedNoticeText,
                 clock_ ? clock_() : 0.0);
    if (noticeShown_) noticeShown_();
}

}  // namespace app
