/*
 * Runs PreferX11UnderWayland against a table of environments and checks what QT_QPA_PLATFORM holds
 * afterwards. Each row is installed by a scoped object that lives for one loop pass, so the call
 * and its check both see that row. The variables are process-wide, so rows must run one after
 * another.
 */
#include "windows/platform_choice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace quelt {
namespace {

// Sets the variables for one case and puts the old values back afterwards.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        // All four are cleared first, so a case sees only what it lists, whatever desktop runs the
        // test. A case that sets another name would leave it behind, as only these are restored.
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"}) {
            // The flag is kept because an unset variable and an empty one both read as empty
            // bytes.
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        for (auto [name, value] : values) qputenv(name, value);
    }
    ~Environment() {
        for (const auto& [name, value, set] : saved_) {
            if (set) qputenv(name, value);
            else qunsetenv(name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

struct Case {
    std::initializer_list<std::pair<const char*, const char*>> environment;
    const char* platform;  // QT_QPA_PLATFORM afterwards, or nullptr for unset
};

TEST(PreferX11UnderWayland, ChoosesXcbOnlyUnderWaylandWithXWaylandAndNoChoiceMade) {
    const Case cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, "wayland"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},  // no XWayland: nothing to choose
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, nullptr},
    };
    for (const Case& c : cases) {
        const Environment environment(c.environment);
        PreferX11UnderWayland();
        // A choice already made must survive: "wayland" stays "wayland" although DISPLAY is set.
        if (c.platform) EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platform));
        else EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
}

}  // namespace
}  // namespace quelt
