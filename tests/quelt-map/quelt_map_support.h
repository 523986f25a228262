#pragma once

// Running the quelt-map program as a user does, from a scratch folder: what
// the program suites share.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace quelt::testing::cli {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program with no display, no X and no platform plugin chosen.
inline Outcome RunProgram(const QStringList& arguments, const QString& program = QUELT_MAP_BINARY) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A test in a scratch folder of its own, with its files named relative to it.
class ScratchFolderTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return folder_.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A plain tileset of columns x rows tiles of 32 x 32.
    QString Tileset(const QString& name, int columns, int rows) const {
        QImage image(columns * 32, rows * 32, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(Path(name), "BMP"));
        return Path(name);
    }

    QTemporaryDir folder_;
};

}  // namespace quelt::testing::cli
