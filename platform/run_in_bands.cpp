#include "run_in_bands.h"

#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace quelt {
namespace {

bool RunGuarded(const std::function<bool(int)>& band, int index) noexcept {
    try {
        return band(index);
    } catch (...) {
        return false;
    }
}

}  // namespace

bool RunInBands(int count, const std::function<bool(int band)>& band) {
    if (count <= 0) return true;
    std::unique_ptr<bool[]> ok(new (std::nothrow) bool[static_cast<std::size_t>(count)]());
    if (!ok) return false;
    std::vector<std::thread> workers;
    try {
        // Reserved first: a vector that grows while threads run would
        // destroy joinable threads if its growth failed.
        workers.reserve(static_cast<std::size_t>(count));
    } catch (...) {
        return false;
    }
    for (int index = 0; index < count; ++index) {
        bool* result = &ok[static_cast<std::size_t>(index)];
        try {
            workers.emplace_back([&band, index, result] { *result = RunGuarded(band, index); });
        } catch (...) {  // no thread (or no memory for one): run the band here
            *result = RunGuarded(band, index);
        }
    }
    for (std::thread& worker : workers) worker.join();
    for (int index = 0; index < count; ++index)
        if (!ok[static_cast<std::size_t>(index)]) return false;
    return true;
}

}  // namespace quelt
