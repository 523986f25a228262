/*
 * Writes successive states of a byte buffer as snapshot files named by UTC time, counter and run,
 * and finds, sorts and prunes those files by name alone. A write goes from WriteNow or WriteSoon
 * to Write, which takes a name from NextName, tries the primary folder and then the fallback, and
 * ends with Rotate. WriteSoon runs Write on another thread that shares the writer's fields without
 * a lock, so Differs, WriteNow, WriteSoon and NewestPath first wait for it to finish.
 */
#include "recovery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>

#include "platform/file_system.h"

namespace quelt::recovery {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SecondsPerDay = 24 * 60 * 60;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar and
// back (H. Hinnant's algorithms): the names are UTC whatever the platform's
// time functions offer.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. For 1970-01-01 this gives year 1969, era 4, year of era 369 and
    // day of year 306; the sum 584388 + 135080 - 719468 is 0.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted by 399 first to round down
    // and keep yearOfEra within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would be 400, a year the era
    // does not have.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Day of year 306 gives mp 10, then day 306 - 306 + 1 = 1 and
    // month 1, which is January 1; the return adds back the year that January and February gave
    // up.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

// Does not check the length: the caller must know that `from + count` characters exist. On failure
// `value` holds the digits read so far.
bool Digits(const std::string& text, std::size_t from, std::size_t count, unsigned& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

void DefaultReport(const std::string& line) { std::fprintf(stderr, "quelt-editor: %s\n", line.c_str()); }

// `time` (UTC) through `format`, which takes year, month, day, hour, minute
// and second in that order.
std::string FormatUtc(std::time_t time, const char* format) {
    std::int64_t days = time / SecondsPerDay;
    std::int64_t seconds = time % SecondsPerDay;
    // Times before 1970 leave a negative remainder. For -1 the day becomes -1 and the seconds
    // 86399, which prints as 1969-12-31 23:59:59.
    if (seconds < 0) {
        seconds += SecondsPerDay;
        --days;
    }
    const Civil date = CivilFromDays(days);
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

}  // namespace

// Zero-padded fields of fixed width make the text order of names their time order, then their
// counter order, as long as the year has four digits and the counter three. The sorting below
// relies on this.
std::string FormatName(const SnapshotName& name) {
    char counter[16];
    std::snprintf(counter, sizeof counter, "%03u", name.counter);
    return FormatUtc(name.time, "%04lld%02u%02uT%02d%02d%02dZ-") + counter + "-" + name.run + ".map";
}

std::string FormatTime(std::time_t time) { return FormatUtc(time, "%04lld-%02u-%02u %02d:%02d:%02d UTC"); }

std::optional<SnapshotName> ParseName(const std::string& fileName) {
    // 20261223T234512Z-000-4d2f1a9c.map
    constexpr std::size_t RunAt = 21;
    // The exact length comes first because the checks after it index fixed positions.
    if (fileName.size() != RunAt + RunIdLength + 4) return std::nullopt;
    unsigned year, month, day, hour, minute, second, counter;
    if (!Digits(fileName, 0, 4, year) || !Digits(fileName, 4, 2, month) || !Digits(fileName, 6, 2, day) ||
        fileName[8] != 'T' || !Digits(fileName, 9, 2, hour) || !Digits(fileName, 11, 2, minute) ||
        !Digits(fileName, 13, 2, second) || fileName.compare(15, 2, "Z-") != 0 || !Digits(fileName, 17, 3, counter) ||
        fileName[20] != '-' || fileName.compare(RunAt + RunIdLength, 4, ".map") != 0)
        return std::nullopt;
    SnapshotName name;
    name.run = fileName.substr(RunAt, RunIdLength);
    for (const char c : name.run)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // A day such as February 30, 2026 passes the range checks and is counted on into March 2,
    // which the comparison below catches.
    name.time =
        static_cast<std::time_t>(DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second);
    name.counter = counter;
    // A day the month does not have (20260230) would come back as another.
    if (FormatName(name) != fileName) return std::nullopt;
    return name;
}

// Padded to eight lowercase hex digits, the only form of run that ParseName accepts.
std::string NewRunId() {
    std::random_device random;
    const auto id = static_cast<std::uint32_t>(random());
    char text[RunIdLength + 1];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return text;
}

// Returns the snapshots oldest first, the order ChooseRemovals needs. A folder that is absent or
// cannot be opened gives an empty list, and an error midway ends the walk with what was found.
std::vector<Snapshot> ListSnapshots(const std::string& folder) {
    std::vector<Snapshot> snapshots;
    std::error_code error;
    fs::directory_iterator entries(fs::u8path(folder), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code statusError;
        // symlink_status does not follow links, so a link with a snapshot's name is neither listed
        // nor removed by Rotate.
        if (!fs::is_regular_file(entry.symlink_status(statusError))) continue;
        if (auto name = ParseName(entry.path().filename().u8string()))
            snapshots.push_back({entry.path().u8string(), std::move(*name)});
    }
    std::sort(snapshots.begin(), snapshots.end(),
              [](const Snapshot& a, const Snapshot& b) { return FormatName(a.name) < FormatName(b.name); });
    return snapshots;
}

std::vector<Snapshot> ListNewestFirst(const std::vector<std::string>& folders) {
    std::vector<Snapshot> all;
    for (const std::string& folder : folders) {
        std::vector<Snapshot> found = ListSnapshots(folder);
        all.insert(all.end(), found.begin(), found.end());
    }
    // The stable sort keeps equal names from different folders in the order of `folders`.
    std::stable_sort(all.begin(), all.end(),
                     [](const Snapshot& a, const Snapshot& b) { return FormatName(a.name) > FormatName(b.name); });
    return all;
}

// Expects `snapshots` oldest first. The newest snapshot of a protected run stays whatever its age
// or position, so more than KeptSnapshots may remain.
std::vector<Snapshot> ChooseRemovals(const std::vector<Snapshot>& snapshots, std::time_t now) {
    const std::size_t count = snapshots.size();
    // The runs in the order of their newest snapshots, newest first; the
    // first KeptRuns keep their newest one.
    std::vector<bool> kept(count, false);
    std::set<std::string> runs;
    // Walking back from the newest, the insertion succeeds only the first time a run is met, which
    // is at that run's newest snapshot.
    for (std::size_t i = count; i-- > 0 && runs.size() < KeptRuns;)
        if (runs.insert(snapshots[i].name.run).second) kept[i] = true;

    std::vector<Snapshot> removed;
    for (std::size_t i = 0; i < count; ++i) {
        // `count - 1 - i` is the number of newer snapshots: with three in the list, the oldest has
        // 2 and the newest 0.
        const bool beyondCount = count - 1 - i >= KeptSnapshots;
        const bool tooOld = now - snapshots[i].name.time > MaxAgeSeconds;
        if (!kept[i] && (beyondCount || tooOld)) removed.push_back(snapshots[i]);
    }
    return removed;
}

void Rotate(const std::string& folder, std::time_t now, const std::string& keep) {
    for (const Snapshot& snapshot : ChooseRemovals(ListSnapshots(folder), now)) {
        // Paths are compared as text, so `keep` must be spelled as ListSnapshots spells it, folder
        // joined with file name, as Write does.
        if (snapshot.path == keep) continue;
        std::error_code ignored;  // a file someone else removed meanwhile is gone all the same
        fs::remove(fs::u8path(snapshot.path), ignored);
    }
}

std::string PrimaryFolder(const std::string& programDirectory) {
    return (fs::u8path(programDirectory) / FolderName).u8string();
}

std::string FallbackFolder(const char* xdgStateHome, const char* home) {
    fs::path base;
    // A relative XDG_STATE_HOME counts as unset. With no usable HOME either, the result is empty,
    // which callers take to mean that there is no fallback.
    if (xdgStateHome && fs::u8path(xdgStateHome).is_absolute()) base = fs::u8path(xdgStateHome);
    else if (home && *home) base = fs::u8path(home) / ".local" / "state";
    else return {};
    return (base / "quelt-map-editor" / FolderName).u8string();
}

std::string FallbackFolder() { return FallbackFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

std::vector<std::string> SnapshotFolders(const std::string& programDirectory) {
    std::vector<std::string> folders{PrimaryFolder(programDirectory)};
    // Leaving out a fallback equal to the primary folder keeps ListNewestFirst from listing its
    // snapshots twice.
    if (std::string fallback = FallbackFolder(); !fallback.empty() && fallback != folders.front())
        folders.push_back(std::move(fallback));
    return folders;
}

// The baseline counts as already saved, so nothing is written until the bytes differ from it.
SnapshotWriter::SnapshotWriter(Options options, std::vector<uint8_t> baseline)
    : options_(std::move(options)),
      newest_(std::move(baseline)) {
    if (!options_.report) options_.report = DefaultReport;
}

// A running write uses this object's fields, so it must end before they are destroyed.
SnapshotWriter::~SnapshotWriter() { Wait(); }

void SnapshotWriter::Wait() {
    // get() also empties the future, so a second Wait returns at once, and it makes the fields the
    // other thread wrote visible here.
    if (pending_.valid()) pending_.get();  // a failure was reported by the write itself
}

bool SnapshotWriter::Busy() const {
    return pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool SnapshotWriter::Differs(const std::vector<uint8_t>& bytes) {
    Wait();
    return bytes != newest_;
}

Status SnapshotWriter::WriteNow(const std::vector<uint8_t>& bytes) {
    Wait();
    if (bytes == newest_) return Status::Ok();
    return Write(bytes);
}

// False means that an earlier write is still running and these bytes were not taken; nothing is
// queued, so the caller has to offer them again. True does not promise a file: a failed write is
// only reported.
bool SnapshotWriter::WriteSoon(const std::vector<uint8_t>& bytes) {
    if (Busy()) return false;
    // The earlier write has finished, so this does not block; it collects the result before
    // `newest_` is read.
    Wait();
    if (bytes == newest_) return true;
    try {
        // A copy, so that the bytes are still here should no thread start.
        pending_ = std::async(std::launch::async, [this, copy = bytes] { return Write(copy); });
    } catch (const std::system_error&) {
        Write(bytes);  // no thread to be had: write here
    }
    return true;
}

const std::string& SnapshotWriter::NewestPath() {
    Wait();
    return newestPath_;
}

SnapshotName SnapshotWriter::NextName() {
    // Names only grow within a run, even should the clock go back.
    SnapshotName name{options_.clock(), 0, options_.runId};
    // If the last name was second 100, counter 2 and the clock now says 98, the next is second
    // 100, counter 3. Past MaxCounter it moves to second 101, counter 0.
    if (last_ && name.time <= last_->time) {
        name.time = last_->time;
        name.counter = last_->counter + 1;
        if (name.counter > MaxCounter) {
            ++name.time;
            name.counter = 0;
        }
    }
    // Recorded before the write is tried, so a failed attempt uses up its name.
    last_ = name;
    return name;
}

Status SnapshotWriter::Write(const std::vector<uint8_t>& bytes) {
    // An exception left in the future would be rethrown by Wait, and from the destructor that
    // would end the program, so it becomes a Status here.
    try {
        const std::string fileName = FormatName(NextName());
        std::string failure;
        const auto tryIn = [&](const std::string& folder, bool createParents) {
            std::error_code error;
            // Parents are made only for the fallback folder. A folder that already exists is no
            // error in either call.
            if (createParents) fs::create_directories(fs::u8path(folder), error);
            else fs::create_directory(fs::u8path(folder), error);
            const std::string path = (fs::u8path(folder) / fs::u8path(fileName)).u8string();
            const Status written = error ? Status::Error("the folder cannot be made: " + error.message())
                                         : WriteFileAtomically(path, bytes);
            if (!written) failure = folder + " (" + written.message() + ")";
            else newestPath_ = path;
            return written.ok();
        };

        bool done = false;
        // The switch to the fallback lasts for the writer's lifetime: once a write there has stood
        // in for the primary folder, the primary is not tried again.
        if (!usingFallback_) {
            done = tryIn(options_.primaryFolder, false);
            if (!done && !options_.fallbackFolder.empty() && tryIn(options_.fallbackFolder, true)) {
                options_.report("recovery snapshots cannot be written in " + options_.primaryFolder + "; they go to " +
                                options_.fallbackFolder + " instead");
                usingFallback_ = true;
                done = true;
            }
        } else {
            done = tryIn(options_.fallbackFolder, true);
        }
        if (!done) {
            // Only the first failure in a row is reported. `newest_` keeps its old value, so the
            // same bytes still count as unsaved.
            if (!failing_)
                options_.report("a recovery snapshot could not be written in " + failure +
                                "; the next change tries again");
            failing_ = true;
            return Status::Error(failure);
        }
        failing_ = false;
        newest_ = bytes;
        // Passing the new file's path protects it even if the folder holds names with later times.
        Rotate(Folder(), options_.clock(), newestPath_);
        return Status::Ok();
    } catch (const std::exception& error) {
        if (!failing_) options_.report(std::string("a recovery snapshot could not be written: ") + error.what());
        failing_ = true;
        return Status::Error(error.what());
    }
}

}  // namespace quelt::recovery
