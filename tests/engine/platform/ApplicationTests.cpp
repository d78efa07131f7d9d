/*
 * Checks how Application opens web addresses and keeps its settings, and how Screen keeps its
 * size. ApplicationTest swaps the launcher for a recorder, so an accepted address ends in a list
 * of the fixture, while XdgOpenTest puts the real launcher back and points PATH at a folder where
 * a script plays xdg-open. The launcher is state of the whole process that Reset leaves alone, so
 * both fixtures install one that refuses everything when they finish.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace {

namespace fs = std::filesystem;
using Engine::Application;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::NetworkReachability;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        Application::SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return launcherResult;
        });
        Application::Reset();
    }
    void TearDown() override {
        Application::Reset();
        // Later tests must not reach a real browser by accident either.
        Application::SetUrlLauncher([](const std::string&) { return false; });
    }

    std::vector<std::string> launched;
    // What the recorder answers; OpenURL has to hand it back as its own result.
    bool launcherResult = true;
};

TEST_F(ApplicationTest, OpenUrlRefusesEverythingButWebAddresses) {
    // The entries cover other schemes, a missing host, a missing colon, a space, a line break and
    // a leading dash, which a command line could read as an option.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://comment%0Aalert(1)",
        "",
        "http://",
        "https:///path",
        "ftp://example.com/",
        "market://details?id=x",
        "https//example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "-https://example.com",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The message quotes the address exactly as given, so the entry with a line break is
        // looked up unescaped.
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + url + "\""));
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(ApplicationTest, OpenUrlHandsWebAddressesToTheLauncherUnchanged) {
    const std::vector<std::string> accepted = {
        "https://example.com/app?id=tile&x=1#top",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/",
    };
    for (const auto& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
    // Same strings in the same order: the uppercase scheme is accepted but not lowered, and the
    // query and fragment stay.
    EXPECT_EQ(launched, accepted);

    launcherResult = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

TEST_F(ApplicationTest, SettingsAndRequestsReturnToTheirDefaultsOnReset) {
    EXPECT_EQ(Application::version(), "0.1.0");
    EXPECT_EQ(Application::platform(), "Linux");
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), -1);

    Application::SetVersion("1.4.2");
    Application::SetFocused(false);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::Quit();
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::version(), "1.4.2");
    EXPECT_FALSE(Application::isFocused());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not kept as a rate; it reads back as -1, the same as the default.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);

    Application::Reset();
    EXPECT_EQ(Application::version(), "0.1.0");
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Application::OpenURL("https://example.com"));  // the launcher survived
    EXPECT_EQ(launched.size(), 1u);
}

TEST(Screen, ResolutionIsSettableAndStaysPositive) {
    Engine::Screen::SetResolution(720, 1280);
    EXPECT_EQ(Engine::Screen::width(), 720);
    EXPECT_EQ(Engine::Screen::height(), 1280);
    // Each side is raised to at least one pixel on its own, so 0 and -5 both become 1.
    Engine::Screen::SetResolution(0, -5);
    EXPECT_EQ(Engine::Screen::width(), 1);
    EXPECT_EQ(Engine::Screen::height(), 1);
    Engine::Screen::Reset();
    EXPECT_EQ(Engine::Screen::width(), Engine::Screen::kDefaultWidth);
    EXPECT_EQ(Engine::Screen::dpi(), 0.0f);
}

// The real launcher, against a stand-in xdg-open on PATH: no browser starts.
class XdgOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test programs running side by side out of each other's
        // folders.
        bin = fs::temp_directory_path() /
              ("tilekeep-xdg-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(bin);
        fs::create_directories(bin);
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (const char* p = std::getenv("PATH")) savedPath = p;
        ::setenv("PATH", bin.c_str(), 1);
        // An empty function brings back the built-in launcher, which finds xdg-open through PATH.
        Application::SetUrlLauncher({});
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        Application::SetUrlLauncher([](const std::string&) { return false; });
        fs::remove_all(bin);
    }

    fs::path bin;
    std::string savedPath;
};

TEST_F(XdgOpenTest, AddressReachesXdgOpenAsOneArgumentWithoutAShell) {
    const fs::path out = bin / "received";
    {
        // The inner block closes the script before it is run; a file still open for writing may be
        // incomplete or refuse to execute.
        std::ofstream script(bin / "xdg-open");
        // The script reports its first argument and the argument count, joined by a bar. It writes
        // to a .tmp name and then renames it, so the wait below cannot see a half-written report.
        script << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << out.string() << ".tmp'\n"
               << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The script's own sh needs /bin; the address must still not be run by any shell.
    ::setenv("PATH", (bin.string() + ":/bin:/usr/bin").c_str(), 1);

    // A shell would run both touch commands. ${IFS} stands in for the space, since OpenURL refuses
    // an address that contains one.
    const std::string url = "https://example.com/$(touch${IFS}pwned);`touch${IFS}pwned`";
    EXPECT_TRUE(Application::OpenURL(url));
    // The launcher is detached; wait for the stand-in to report, not to measure speed.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream received;
    received << in.rdbuf();
    // The suffix 1 is the argument count: the address was neither split nor joined by further
    // arguments.
    EXPECT_EQ(received.str(), url + "|1");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(bin / "pwned"));
}

// PATH holds just the empty folder from SetUp, so an xdg-open installed on the machine is not
// found.
TEST_F(XdgOpenTest, MissingXdgOpenLogsAnError) {
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "xdg-open"));
}

}  // namespace
