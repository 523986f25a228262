// quelt-map recover, run as a user runs it: the editor's snapshots beside the
// executable and in the fallback folder, newest first, and a copy of the
// newest one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/files.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

class RecoverTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(folder_.path()).mkpath("program/recovery"));
        ASSERT_TRUE(QDir(folder_.path()).mkpath("state/quelt-map-editor/recovery"));
        ASSERT_TRUE(QDir(folder_.path()).mkpath("empty/program"));
        ASSERT_TRUE(QFile::copy(QUELT_MAP_BINARY, Path("program/quelt-map")));
        ASSERT_TRUE(QFile::copy(QUELT_MAP_BINARY, Path("empty/program/quelt-map")));
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    // A map file whose first `used` cells hold a tile.
    QByteArray Map(int used) const {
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

    // Runs `program` with XDG_STATE_HOME in the folder beside its own.
    Outcome Run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
        environment.insert("XDG_STATE_HOME", QDir::cleanPath(QFileInfo(program).dir().filePath("../state")));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    QTemporaryDir folder_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << what;
        EXPECT_TRUE(Contains(run.err, c.err)) << what << ": " << run.err;
    }
    EXPECT_EQ(Read("out.map"), Map(1234));
    EXPECT_EQ(Read(older), Map(2));
    EXPECT_FALSE(QFile::exists(Path("none.map")));
}

}  // namespace
