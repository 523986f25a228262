// The command table holds together: a row cannot name an option that does
// not exist or leave one out of its usage line, and --help shows every row.
// Rows are added by hand, often several at once in a merge; this is where a
// half-registered one shows.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "quelt-map/commands.h"

namespace quelt::cli {
namespace {

TEST(CommandTableTest, EveryRowIsWholeAndAgreesWithItsUsageLine) {
    std::set<std::string> names, options;
    // The second member of insert's result is false for a name already there, so filling the set
    // also finds an option listed twice.
    for (const Option& option : Options) EXPECT_TRUE(options.insert(option.name).second) << option.name;
    std::set<std::string> taken;
    const std::string help = HelpText();
    for (const Command& command : Commands) {
        const std::string name = command.name;
        EXPECT_TRUE(names.insert(name).second) << name << " has two rows";
        EXPECT_NE(command.run, nullptr) << name;
        EXPECT_GE(command.minFiles, 0) << name;
        // AnyNumber is tested first, so a row without an upper limit passes however that constant
        // compares with minFiles.
        EXPECT_TRUE(command.maxFiles == AnyNumber || command.maxFiles >= command.minFiles) << name;
        EXPECT_NE(std::string(command.summary), "") << name;
        // The options in the usage line are exactly those the row takes.
        const std::string usage = command.usage;
        std::set<std::string> inUsage;
        // The group leaves out the dashes, since rows store bare names. Only lower-case letters
        // and hyphens match, so a name with a digit would be cut there, --tile2 to tile, and the
        // comparison below would fail.
        const std::regex mention("--([a-z][a-z-]*)");
        for (auto it = std::sregex_iterator(usage.begin(), usage.end(), mention); it != std::sregex_iterator(); ++it)
            inUsage.insert((*it)[1]);
        EXPECT_EQ(inUsage, std::set<std::string>(command.options.begin(), command.options.end())) << name;
        for (const std::string& option : command.options) {
            EXPECT_EQ(options.count(option), 1u) << name << " takes --" << option << ", which has no row in Options";
            taken.insert(option);
        }
        // The newlines at both ends demand the whole line, so a help line that merely begins the
        // same way does not count.
        EXPECT_NE(help.find("\n  quelt-map " + name + " " + usage + "\n"), std::string::npos) << name;
    }
    // Since taken gathers the options of all rows, an option may be absent from many commands but
    // not from every one.
    EXPECT_EQ(taken, options) << "an option that no command takes";
}

TEST(CommandTableTest, ArgumentsAreCheckedAgainstTheRow) {
    // After -- the argument --odd.map is a file. The option --tiles is refused when given twice,
    // with an empty value or with none, while --tile may repeat and --json takes no value. The
    // words terrain and fix name a command only together.
    const struct {
        std::vector<std::string> arguments;
        const char* command;  // nullptr for a usage error
    } cases[] = {
        {{"check", "m.map"}, "check"},
        {{"check", "m.map", "--tiles=t.bmp", "--json"}, "check"},
        {{"replace", "a.map", "b.map", "c.map", "--tile", "0,0=32,0", "--tile", "32,0=0,0"}, "replace"},
        {{"diff", "a.map", "--", "--odd.map"}, "diff"},
        {{"check", "m.map", "--tiles", "a.bmp", "--tiles", "b.bmp"}, nullptr},
        {{"check", "m.map", "--tiles="}, nullptr},
        {{"check", "m.map", "--tiles"}, nullptr},
        {{"check", "m.map", "--json=yes"}, nullptr},
        {{"show", "m.map", "--tile", "0,0=32,0"}, nullptr},
        {{"replace", "--tile", "0,0=32,0"}, nullptr},
        {{"check", "m.map", "-x"}, nullptr},
        {{"check", "m.map", "--terrain", "--json"}, "check"},
        {{"terrain", "fix", "a.map", "b.map", "--tiles", "t.bmp"}, "terrain fix"},
        {{"terrain", "a.map", "b.map"}, nullptr},
        {{"terrain"}, nullptr},
        {{"fix", "a.map", "b.map"}, nullptr},
        {{"terrain", "fix", "a.map"}, nullptr},
        {{"terrain", "fix", "a.map", "b.map", "--terrain"}, nullptr},
    };
    for (const auto& c : cases) {
        Invocation invocation;
        int status = -1;
        // Anything printed for a refused row is caught and dropped. The capture ends before the
        // checks because a failing ASSERT_NE leaves the test at once and would leave stderr
        // redirected.
        testing::internal::CaptureStderr();
        const Command* command = ParseCommandLine(c.arguments, invocation, status);
        testing::internal::GetCapturedStderr();
        const std::string name = c.arguments.front() + " ... " + c.arguments.back();
        if (c.command) {
            ASSERT_NE(command, nullptr) << name;
            EXPECT_STREQ(command->name, c.command);
        } else {
            EXPECT_EQ(command, nullptr) << name;
            EXPECT_EQ(status, UsageError) << name;
        }
    }
    Invocation invocation;
    int status = -1;
    // Options stand between the files here, and the files keep their order. Both spellings of
    // --tile fill one list, and only the first equals sign separates name from value:
    // --tile=32,0=empty gives 32,0=empty.
    ParseCommandLine({"replace", "a.map", "--tile", "0,0=32,0", "b.map", "--tile=32,0=empty", "--dry-run"}, invocation,
                     status);
    EXPECT_EQ(invocation.files, (std::vector<std::string>{"a.map", "b.map"}));
    EXPECT_EQ(invocation.options["tile"], (std::vector<std::string>{"0,0=32,0", "32,0=empty"}));
    EXPECT_TRUE(invocation.Has("dry-run"));
    // A command of two words takes its files after both.
    Invocation fix;
    ParseCommandLine({"terrain", "fix", "in.map", "out.map"}, fix, status);
    EXPECT_EQ(fix.command, "terrain fix");
    EXPECT_EQ(fix.files, (std::vector<std::string>{"in.map", "out.map"}));
}

}  // namespace
}  // namespace quelt::cli
