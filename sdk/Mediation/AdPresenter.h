#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/Mediation/MediationTypes.h"

namespace Sdk::Mediation {

// A full-screen ad while it is on screen. Finish ends it once; later calls do nothing.
class ShownAd {
public:
    ShownAd(AdFormat format, std::string adUnitId, float showSeconds, float closeButtonSeconds,
            std::function<void(bool)> onFinish)
        : format(format),
          adUnitId(std::move(adUnitId)),
          showSeconds(showSeconds),
          closeButtonSeconds(closeButtonSeconds),
          _onFinish(std::move(onFinish)) {}

    const AdFormat format;
    const std::string adUnitId;
    const float showSeconds;         // a rewarded ad's video length; a full-screen ad's run
    const float closeButtonSeconds;  // when an interstitial or app-open ad may be closed

    // watchedToEnd: a rewarded ad grants its reward only then.
    void Finish(bool watchedToEnd) {
        if (_finished) return;
        _finished = true;
        if (_onFinish) _onFinish(watchedToEnd);
    }
    bool finished() const { return _finished; }

private:
    std::function<void(bool)> _onFinish;
    bool _finished = false;
};

// Puts full-screen ads in front of the player and ends them. Without a screen, the headless
// presenter ends each ad by itself.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(const std::shared_ptr<ShownAd>& ad) = 0;
};

// Ends an ad after its run in real time; a rewarded ad is closed early at the settings' rate,
// at a drawn moment of its run.
class HeadlessAdPresenter final : public IAdPresenter {
public:
    void Present(const std::shared_ptr<ShownAd>& ad) override;
};

}  // namespace Sdk::Mediation
