#pragma once

// Running Debian's Tiled (tmxrasterizer, tiled) and quelt-map from a peer
// test, each in a home of its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quelt {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline QString Arg(const fs::path& path) { return QString::fromStdString(path.string()); }

// Runs a program to its end; its output goes to the test's log on failure.
// Its home, settings, data, cache and runtime folders are its own, under
// `workingDirectory`: Tiled writes its settings on every run, and cases that
// run side by side must share none of them (nor touch the user's).
struct Finished {
    int exitCode = -1;
    std::string output;
};

inline Finished Execute(const QString& program, const QStringList& arguments, const fs::path& workingDirectory) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const fs::path home = workingDirectory / ".home";
    for (const char* folder : {"config", "data", "cache", "run"}) fs::create_directories(home / folder);
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    environment.insert("HOME", Arg(home));
    environment.insert("XDG_CONFIG_HOME", Arg(home / "config"));
    environment.insert("XDG_DATA_HOME", Arg(home / "data"));
    environment.insert("XDG_CACHE_HOME", Arg(home / "cache"));
    environment.insert("XDG_RUNTIME_DIR", Arg(home / "run"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(workingDirectory.string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.output = "did not finish: " + process.errorString().toStdString();
        return run;
    }
    run.output = process.readAll().toStdString();
    if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
    return run;
}

inline QString Peer(const char* name) {
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name << " is not installed (Debian package tiled)";
    return path;
}

}  // namespace quelt
