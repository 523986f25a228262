// Runs one save the way the editor's commands do, for save_rules_test.py,
// which runs it as another user, under a memory limit or on a full disk.
//   save_probe save PATH     Save of a map whose cell (0, 0) holds (32, 64)
//   save_probe export PATH   Export of an 8 x 8 red canvas as a BMP
//   save_probe typed NAME    File > Save with NAME typed at the prompt, where
//                            the program's locations put it (the probe's
//                            folder, or the user's own in an installed layout)
//   save_probe sanitized     prints yes when built with AddressSanitizer
// Prints "ok" or "failed: <reason>" and the peak memory use ("maxrss_kib N");
// exits 0 on success, 1 on failure.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "persistence/file_commands.h"
#include "platform/locations.h"
#include "platform/surface.h"
#include "tests/support/sanitizers.h"

namespace {

// The prompt answers `typed`; the message is printed.
class TypedName : public quelt::Dialogs {
public:
    explicit TypedName(std::string typed) : typed_(std::move(typed)) {}
    std::string Prompt(const std::string&, const std::string&) override { return typed_; }
    void Message(const std::string& text, const std::string&, quelt::MessageIcon icon) override {
        failed = icon == quelt::MessageIcon::Critical;
        std::printf("message: %s\n", text.c_str());
    }
    bool failed = false;

private:
    std::string typed_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "sanitized") == 0) {
        std::puts(quelt::testing::AddressSanitized ? "yes" : "no");
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: save_probe save|export PATH | save_probe typed NAME | save_probe sanitized\n", stderr);
        return 2;
    }
    const std::string command = argv[1];
    quelt::Status status = quelt::Status::Error("unknown command");
    if (command == "save") {
        quelt::Map map = quelt::StandardMap();
        map.Cell(0, 0) = quelt::MapCell{32, 64, 1};
        status = quelt::SaveMapFile(map, argv[2]);
    } else if (command == "typed") {
        quelt::Map map = quelt::StandardMap();
        map.Cell(0, 0) = quelt::MapCell{32, 64, 1};
        TypedName dialogs(argv[2]);
        quelt::FileCommands commands(
            map, dialogs, quelt::ProgramLocations(), [] {}, [] { return quelt::Surface(8, 8, Qt::red); });
        commands.SaveMap();
        status = dialogs.failed ? quelt::Status::Error("the Save failed") : quelt::Status::Ok();
    } else if (command == "export") {
        status = quelt::Surface(8, 8, Qt::red).SaveBmp(argv[2]);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (status) std::puts("ok");
    else std::printf("failed: %s\n", status.message().c_str());
    std::printf("maxrss_kib %ld\n", usage.ru_maxrss);
    return status ? 0 : 1;
}
