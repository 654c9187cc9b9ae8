#pragma once
// Application-level services: network reachability, outside addresses, quitting, background state.

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* reachabilityName(NetworkReachability r);

class Application {
public:
    /// What the device reports about the network; settable by tests and scenarios.
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    /// Records the address; headless, nothing is ever opened.
    void openUrl(const std::string& url) { openedUrls_.push_back(url); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    /// Asks the main loop to stop after this frame (saved data is synced first).
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Screen sleep time-out in seconds, or one of the two special values below.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;
    int targetFrameRate = -1;

    /// True while the application is in the background (see Engine::setBackground).
    bool inBackground() const { return background_; }

private:
    friend class Engine;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
    bool background_ = false;
};

}  // namespace engine
