#pragma once

#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

struct ProgramRun {
    int code = -1;
    QByteArray output;
    QByteArray errors;
};

// The environment with the program's messages in the language of `lang` (LANG), whatever the
// machine's own locale settings are.
inline QProcessEnvironment
environmentFor(const QString& lang,
               QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANG"), lang);
    return environment;
}

// Runs the quillora-cli program, in English unless `environment` says otherwise. The event loop
// turns while it runs, so that a stand-in in this process answers it.
inline ProgramRun
runProgram(const QStringList& arguments, const QByteArray& input = {},
           const QProcessEnvironment& environment = environmentFor(QStringLiteral("C"))) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(QUILLORA_CLI_PATH), arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "quillora-cli did not start";
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit); // only against a hang
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "quillora-cli did not end";
        process.kill();
        process.waitForFinished();
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
