// quelt-map recover, run as a user runs it: the editor's snapshots beside the
// executable and in the fallback folder, newest first, and a copy of the
// newest one.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/files.h"

namespace {

// Result of one finished run. A status of -1 stands for a program that crashed, and it is also the
// default, so no case expecting 0, 1 or 2 can pass on a crash.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Gives each test a fresh temporary folder with real copies of the executable in it, because the
// program looks for snapshots beside itself. The helpers take names relative to that folder, while
// `Run` and the expected texts need the absolute paths that `Path` and `Program` return.
class RecoverTest : public testing::Test {
protected:
    // Lays out one program with both snapshot folders, and one under empty/ that has neither. A
    // failed ASSERT here keeps the test body from running on half a layout.
    void SetUp() override {
        ASSERT_TRUE(QDir(folder_.path()).mkpath("program/recovery"));
        ASSERT_TRUE(QDir(folder_.path()).mkpath("state/quelt-map-editor/recovery"));
        ASSERT_TRUE(QDir(folder_.path()).mkpath("empty/program"));
        ASSERT_TRUE(QFile::copy(QUELT_MAP_BINARY, Path("program/quelt-map")));
        ASSERT_TRUE(QFile::copy(QUELT_MAP_BINARY, Path("empty/program/quelt-map")));
    }

    // Returns the absolute path of a name inside the temporary folder. Passing an already absolute
    // path to `Write`, `Read` or `WriteAt` would break this, since they all come through here.
    QString Path(const QString& name) const { return folder_.filePath(name); }

    // A map file whose first `used` cells hold a tile.
    QByteArray Map(int used) const {
        // 93 x 65 cells of 6 bytes make 36,270 bytes, the size the damaged cases below expect to
        // be told. Byte 4 of a cell marks it used: `Map(2)` sets bytes 4 and 10. `used` must not
        // exceed 6,045, or the loop would write past the array.
        QByteArray bytes(93 * 65 * 6, '\0');
        for (int i = 0; i < used; ++i) bytes[i * 6 + 4] = 1;
        return bytes;
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        quelt::testing::WriteAll(Path(name).toStdString(), bytes.toStdString());
    }
    QByteArray Read(const QString& name) const {
        return QByteArray::fromStdString(quelt::testing::ReadAll(Path(name).toStdString()));
    }

    // Runs `program` with XDG_STATE_HOME in the folder beside its own; as
    // nobody when `unprivileged` and this test runs as root, who reads any
    // folder.
    Outcome Run(const QString& program, const QStringList& arguments, bool unprivileged = false) const {
        // Starts the executable as a separate process, waits for it and collects both streams. The
        // display variables are taken out of the inherited environment so that the outcome does
        // not depend on the desktop the tests are started from.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
        // Derived from the program's own place, so each program folder gets its own fallback: for
        // F/program/quelt-map this is F/state, and for F/empty/program/quelt-map it is
        // F/empty/state, which `SetUp` never makes.
        environment.insert("XDG_STATE_HOME", QDir::cleanPath(QFileInfo(program).dir().filePath("../state")));
        process.setProcessEnvironment(environment);
#ifndef _WIN32
        // Permission bits do not stop root from reading a folder, so a root run has to drop its
        // user, group and supplementary groups first. Any other user is already bound by the bits,
        // and the program is started directly.
        if (unprivileged && ::geteuid() == 0) {
            process.start("setpriv",
                          QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} + arguments);
        } else {
            process.start(program, arguments);
        }
#else
        (void)unprivileged;
        process.start(program, arguments);
#endif
        // Waits at most a minute. This also fails when the program could not be started at all. It
        // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        // An exit code means something only after a normal exit, so a crash is turned into -1
        // here.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    // A program folder of its own for one case: NAME/program/quelt-map with
    // an empty recovery folder beside it, and NAME/state for XDG_STATE_HOME.
    QString Program(const QString& name) const {
        // state/quelt-map-editor is made without a recovery folder in it, which leaves that name
        // free for a case to put a link there. Call this once for each name: `QFile::copy` does
        // not overwrite, so a second call would fail the copy.
        EXPECT_TRUE(QDir(folder_.path()).mkpath(name + "/program/recovery"));
        EXPECT_TRUE(QDir(folder_.path()).mkpath(name + "/state/quelt-map-editor"));
        EXPECT_TRUE(QFile::copy(QUELT_MAP_BINARY, Path(name + "/program/quelt-map")));
        return Path(name + "/program/quelt-map");
    }
    // A snapshot written at `modified` (seconds since the epoch, UTC).
    void WriteAt(const QString& name, const QByteArray& bytes, qint64 modified) const {
        // The bytes go in first, as writing afterwards would move the modification time to now.
        // `setFileTime` needs an open file, and ReadWrite opens it without truncating what was
        // just written.
        Write(name, bytes);
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(
            file.setFileTime(QDateTime::fromSecsSinceEpoch(modified, Qt::UTC), QFileDevice::FileModificationTime));
    }

    // Removes the folder and everything in it when the fixture is destroyed, which happens after
    // each test.
    QTemporaryDir folder_;
};

// An empty `part` is found in any text, so a "" in the tables below checks nothing when it goes
// through here.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first two snapshots carry the same second in their names and differ only in the number after
// it, 000 and 001, so the list shows the same time for both. The cell counts are picked for the
// wording: 1 gives "1 used cell", 2 gives the plural and 1,234 gives the thousands separator.
TEST_F(RecoverTest, ListsNewestFirstCopiesTheNewestAndRefusesBadArguments) {
    const QString older = "program/recovery/20261223T100000Z-000-0000abcd.map";
    const QString newer = "program/recovery/20261223T100000Z-001-0000abcd.map";
    const QString newest = "state/quelt-map-editor/recovery/20261224T080000Z-000-12345678.map";
    Write(older, Map(2));
    Write(newer, Map(1));
    Write(newest, Map(1234));
    Write("program/recovery/castle.map", Map(5));  // not a snapshot: never listed
    const QString program = Path("program/quelt-map");
    const QString empty = Path("empty/program/quelt-map");
    const QString out = Path("out.map");

    const std::string list = "2026-12-24 08:00:00 UTC  " + Path(newest).toStdString() + "  1,234 used cells\n" +
                             "2026-12-23 10:00:00 UTC  " + Path(newer).toStdString() + "  1 used cell\n" +
                             "2026-12-23 10:00:00 UTC  " + Path(older).toStdString() + "  2 used cells\n";
    // The rows run in order in one folder. The second writes out.map, and the later rows that name
    // it must leave it alone, which the read after the loop confirms. Having no snapshots is a
    // success with a message for the plain list, but status 1 for --latest, which has nothing to
    // copy.
    const struct {
        QString program;
        QStringList arguments;
        int status;
        std::string out;  // all of stdout, or "" for nothing
        std::string err;  // part of stderr
    } cases[] = {
        {program, {"recover"}, 0, list, ""},
        {program,
         {"recover", "--latest", out},
         0,
         out.toStdString() + ": copied from " + Path(newest).toStdString() + " (2026-12-24 08:00:00 UTC)\n",
         ""},
        {program, {"recover", out}, 2, "", "recover takes no file, not 1"},
        {program, {"check", out, "--latest", out}, 2, "", "check takes no --latest"},
        {program, {"recover", "--latest", Path(older)}, 2, "", "is a recovery snapshot"},
        {empty, {"recover"}, 0, "", "no recovery snapshots in " + Path("empty/program/recovery").toStdString()},
        {empty, {"recover", "--latest", Path("none.map")}, 1, "", "no recovery snapshots"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.program, c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        // stderr is printed along with a wrong status, since that is where the program says why it
        // refused.
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        // Compared whole, unlike stderr: a stray line, a wrong order or the listing of castle.map
        // would all fail here.
        EXPECT_EQ(run.out, c.out) << what;
        EXPECT_TRUE(Contains(run.err, c.err)) << what << ": " << run.err;
    }
    // Still the newest snapshot's 1,234 cells, so the refused commands did not touch the earlier
    // copy. The next two checks show that the snapshot named as an output kept its content and
    // that a failed --latest leaves no file behind.
    EXPECT_EQ(Read("out.map"), Map(1234));
    EXPECT_EQ(Read(older), Map(2));
    EXPECT_FALSE(QFile::exists(Path("none.map")));
}

// What the snapshots' folders may hold besides sound snapshots, and what
// recover makes of it. Each case has a program folder of its own, C/program,
// with two snapshots, C/program/recovery/OLDER (2 used cells) and NEWER (7).
TEST_F(RecoverTest, RefusesToWriteOverASnapshotAndTellsWhatItCannotUse) {
    const QString older = "20261223T100000Z-000-0000abcd.map";
    const QString newer = "20261224T080000Z-000-0000abcd.map";
    const struct {
        const char* what;
        // Called after both snapshots are written and just before the run, so it can damage, move
        // or link what is already there. `root` ends in a slash, and names are appended to it
        // directly.
        std::function<void(const QString& root)> arrange;  // root: C/
        QStringList arguments;                             // "OUT" is C/out.map
        bool unprivileged;
        int status;
        std::string out;    // part of stdout
        std::string err;    // part of stderr
        // For the two link cases this is what is read through the link: 2 cells mean the older
        // snapshot survived, while 7 would mean the newer one had been copied over it.
        QByteArray copied;  // what C/out.map then holds ("" for no file)
    } cases[] = {
        {"a symbolic link to the older snapshot as the output",
         [&](const QString& root) { QFile::link(root + "program/recovery/" + older, root + "out.map"); },
         {"recover", "--latest", "OUT"},
         false,
         2,
         "",
         "recover would write its output over its input",
         Map(2)},
        {"a hard link to the older snapshot as the output",
         [&](const QString& root) {
             // A hard link is a second name for the same file with no link to resolve, so
             // comparing paths would not reveal that output and input are one. The ASSERT leaves
             // only this lambda, not the whole test.
             ASSERT_EQ(::link((root + "program/recovery/" + older).toLocal8Bit().constData(),
                              (root + "out.map").toLocal8Bit().constData()),
                       0);
         },
         {"recover", "--latest", "OUT"},
         false,
         2,
         "",
         "recover would write its output over its input",
         Map(2)},
        {"a damaged snapshot, the newest, is listed as damaged",
         [&](const QString& root) {
             // `WriteAt` wants a relative name, so the temporary folder and its slash are cut off:
             // F/case2/ becomes case2/. The time lies a minute ahead because the sound snapshots
             // were written only moments ago, and this one must surely be the newest.
             WriteAt(root.mid(folder_.path().size() + 1) + "program/recovery/20261225T000000Z-000-0000abcd.map",
                     QByteArray(1000, '\x01'), QDateTime::currentSecsSinceEpoch() + 60);
         },
         {"recover"},
         false,
         0,
         "20261225T000000Z-000-0000abcd.map  damaged: 1,000 bytes, not 36,270\n",
         "",
         ""},
        {"a damaged snapshot, the newest, is never copied",
         [&](const QString& root) {
             // The same damaged file as in the case before, now with --latest: the copy has to
             // come from the next snapshot down, the one with 7 cells, and stderr has to name the
             // one passed over.
             WriteAt(root.mid(folder_.path().size() + 1) + "program/recovery/20261225T000000Z-000-0000abcd.map",
                     QByteArray(1000, '\x01'), QDateTime::currentSecsSinceEpoch() + 60);
         },
         {"recover", "--latest", "OUT"},
         false,
         0,
         "copied from",
         "damaged: 1,000 bytes, not 36,270; skipped",
         Map(7)},
        {"a recovery folder that cannot be read",
         [&](const QString& root) { QFile::setPermissions(root + "program/recovery", QFileDevice::Permissions()); },
         {"recover"},
         true,
         1,
         "",
         "cannot read the recovery folder",
         ""},
        {"a recovery folder that cannot be read, for --latest",
         [&](const QString& root) { QFile::setPermissions(root + "program/recovery", QFileDevice::Permissions()); },
         {"recover", "--latest", "OUT"},
         true,
         1,
         "",
         "cannot read the recovery folder",
         ""},
        {"the fallback folder a link to the primary",
         [&](const QString& root) { QFile::link(root + "program/recovery", root + "state/quelt-map-editor/recovery"); },
         {"recover"},
         false,
         0,
         older.toStdString() + "  2 used cells\n",
         "",
         ""},
        {"the recovery folder a link to another folder",
         [&](const QString& root) {
             // The real folder is moved away first, since the link needs its name. The snapshots
             // stay reachable through the link, which the checks after the run rely on.
             QDir(root + "program/recovery").rename(root + "program/recovery", root + "elsewhere");
             QFile::link(root + "elsewhere", root + "program/recovery");
         },
         {"recover"},
         false,
         0,
         "",
         "recovery is a symbolic link, which the editor writes no snapshot through",
         ""},
        {"the fallback's parent a link to the program's folder",
         [&](const QString& root) {
             // `Program` has already made state/quelt-map-editor, so it must go before a link can
             // take its name. The fallback then resolves to C/program/recovery although its last
             // part is no link itself, and each snapshot must still be listed only once.
             QDir(root + "state").removeRecursively();
             QDir().mkpath(root + "state");
             QFile::link(root + "program", root + "state/quelt-map-editor");
         },
         {"recover"},
         false,
         0,
         older.toStdString() + "  2 used cells\n",
         "",
         ""},
    };
    for (const auto& c : cases) {
        // The index in the table gives case0, case1 and so on. It relies on `c` being a reference
        // into the array, as a copy would have an unrelated address.
        const QString name = QString("case%1").arg(&c - cases);
        const QString root = Path(name) + "/";
        const QString program = Program(name);
        // Older before newer, so that the modification times agree with the names.
        Write(name + "/program/recovery/" + older, Map(2));
        Write(name + "/program/recovery/" + newer, Map(7));
        // Must come before the folder modes are set below, as it may replace the very folders they
        // apply to.
        c.arrange(root);
#ifndef _WIN32
        // The dropped user reaches the program through every folder on the way.
        for (QString folder = root; folder.size() >= folder_.path().size(); folder = QFileInfo(folder).path())
            ::chmod(QFileInfo(folder).filePath().toLocal8Bit().constData(), 0755);
        // Follows the writes above, because a user other than root could no longer create files in
        // the folder. The mode is put back to 0755 after the run, before the snapshots are read
        // again.
        if (c.unprivileged) ::chmod((root + "program/recovery").toLocal8Bit().constData(), 0);
#endif
        QStringList arguments = c.arguments;
        // Works on a copy of the row's arguments: the table cannot hold the real path, as it
        // differs from case to case.
        arguments.replaceInStrings("OUT", root + "out.map");
        const Outcome run = Run(program, arguments, c.unprivileged);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        EXPECT_TRUE(Contains(run.out, c.out)) << c.what << ": " << run.out;
        EXPECT_TRUE(Contains(run.err, c.err)) << c.what << ": " << run.err;
        // A folder that cannot be read must not be reported as an empty one, which would tell the
        // user that there is nothing to recover.
        if (c.unprivileged) EXPECT_FALSE(Contains(run.err, "no recovery snapshots")) << c.what << ": " << run.err;
        // Each snapshot is listed once; and the snapshots are as they were.
        for (const QString& snapshot : {older, newer})
            EXPECT_LE(QString::fromStdString(run.out).count(snapshot), 1) << c.what << ": " << run.out;
        ::chmod((root + "program/recovery").toLocal8Bit().constData(), 0755);
        EXPECT_EQ(Read(name + "/program/recovery/" + older), Map(2)) << c.what;
        EXPECT_EQ(Read(name + "/program/recovery/" + newer), Map(7)) << c.what;
        // An empty array can only mean that no copy is expected, since a map always has 36,270
        // bytes.
        if (c.copied.isEmpty()) {
            EXPECT_TRUE(!QFile::exists(root + "out.map") || QFileInfo(root + "out.map").isSymLink() || c.status == 2)
                << c.what;
        } else {
            EXPECT_EQ(Read(name + "/out.map"), c.copied) << c.what;
        }
    }
}

// Snapshots of runs whose clocks were wrong, with the modification times
// their writers left them (each after the one before it on disk): the run
// at 2099 first, then a normal run, then a run at 2001, and before all of
// them a run whose clock said 10000. Newest first is the order they were
// written in, and --latest copies the newest work.
TEST_F(RecoverTest, ListsTheOrderOnDiskWhateverTheClocksSaid) {
    const QString program = Program("clocks");
    // The names' times and the modification times disagree on purpose. The 2099 file's
    // modification time equals the time in its name, and the two written after it are stamped one
    // and two seconds later, though their names say 2026 and 2001. Ordering by name would put the
    // year 10000 or 2099 first.
    const struct {
        const char* name;
        int used;
        qint64 modified;
        const char* time;
    } written[] = {
        {"100000101T000000Z-000-0000000d.map", 4, 1796083200, "10000-01-01 00:00:00 UTC"},
        {"20990520T000000Z-000-0000000c.map", 3, 4082918400, "2099-05-20 00:00:00 UTC"},
        {"20261220T100000Z-000-0000000a.map", 1, 4082918401, "2026-12-20 10:00:00 UTC"},
        {"20010909T014640Z-000-0000000b.map", 5, 4082918402, "2001-09-09 01:46:40 UTC"},
    };
    std::string list;
    for (const auto& w : written) {
        // Relative for `WriteAt`, which adds the temporary folder itself; the expected line needs
        // the absolute form.
        const QString path = "clocks/program/recovery/" + QString(w.name);
        WriteAt(path, Map(w.used), w.modified);
        // Each line is put in front of the earlier ones, so the file written last heads the list:
        // 2001, 2026, 2099, then 10000.
        list = std::string(w.time) + "  " + Path(path).toStdString() + "  " + std::to_string(w.used) + " used cell" +
               (w.used == 1 ? "" : "s") + "\n" + list;
    }
    Outcome run = Run(program, {"recover"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, list);
    run = Run(program, {"recover", "--latest", Path("latest.map")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Five cells belong to the file named 2001, the oldest by name and the last one written.
    EXPECT_EQ(Read("latest.map"), Map(5));
}

}  // namespace
