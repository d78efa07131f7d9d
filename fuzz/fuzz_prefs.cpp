// libFuzzer target: the text of a prefs file through the preference store's reader.
#include "engine/base/Debug.h"
#include "engine/platform/Prefs.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::LogCapture log;
    std::string reason;
    auto values = Engine::Prefs::ParseFile(Fuzz::Text(data, size), "prefs.json", reason);
    if (!values) {
        Fuzz::Require(!reason.empty() && reason.size() < 600, "corrupt without a short reason",
                      reason.substr(0, 200));
        return 0;
    }
    for (const auto& entry : log.Entries())
        Fuzz::Require(entry.message.size() < 600, "a warning quotes too much",
                      entry.message.substr(0, 200));
    // What the store writes back it reads back the same.
    std::string again;
    auto reread = Engine::Prefs::ParseFile(Engine::Prefs::FormatFile(*values), "prefs.json", again);
    Fuzz::Require(reread.has_value(), "its own file is corrupt", again);
    Fuzz::Require(*reread == *values, "values change on a write and a read");
    return 0;
}
