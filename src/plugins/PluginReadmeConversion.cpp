#include "PluginReadmeConversion.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <utility>

#include "DebugExtensions.h"

namespace {

QString& ReadmeProgramGiven() {
  static QString program;
  return program;
}

}  // namespace

QString PluginReadmeConversion::Program() {
  if (!ReadmeProgramGiven().isEmpty()) return ReadmeProgramGiven();
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../libexec/vestro-studio/vestro-readme"));
}

void PluginReadmeConversion::SetProgram(const QString& program) { ReadmeProgramGiven() = program; }

PluginReadmeConversion::PluginReadmeConversion(const QString& markdown, int timeLimitMs, Done done, QObject* parent)
    : QObject(parent), mDone(std::move(done)) {
  mChild.setProgram(Program());
  // Its own errors (a sanitizer's report) go where the program's go.
  mChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const pid_t parentId = getpid();
  const rlim_t seconds = rlim_t(timeLimitMs / 1000 + 1);  // for a child the program's end left running
  // Between fork and exec, in the child: system calls only.
  mChild.setChildProcessModifier([parentId, seconds] {
    const auto limit = [](int resource, rlim_t value) {
      const rlimit bound{value, value};
      setrlimit(resource, &bound);
    };
    limit(RLIMIT_CORE, 0);  // a crash writes no core file, which would take seconds
    limit(RLIMIT_CPU, seconds);
    limit(RLIMIT_STACK, rlim_t(kStackLimitBytes));
    limit(RLIMIT_AS, rlim_t(kMemoryLimitBytes));
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parentId) _exit(1);  // the program ended before it could be told
  });
  connect(&mChild, &QProcess::readyReadStandardOutput, this, &PluginReadmeConversion::ReadPage);
  // Queued: a program that cannot be started is reported from within start, and `done` comes
  // later. A crash or a failed write ends with the child, which finished reports.
  connect(
      &mChild, &QProcess::errorOccurred, this,
      [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) Finish(std::nullopt, QStringLiteral("could not be started"));
      },
      Qt::QueuedConnection);
  connect(&mChild, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    ReadPage();
    if (!mDone) return;
    if (status == QProcess::NormalExit && code == 0) return Finish(QString::fromUtf8(mPage), QString());
    Finish(std::nullopt,
           status == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("ended with code %1").arg(code));
  });
  mLimit.setSingleShot(true);
  connect(&mLimit, &QTimer::timeout, this,
          [this, timeLimitMs] { Finish(std::nullopt, QStringLiteral("took longer than %1 ms").arg(timeLimitMs)); });
  mLimit.start(timeLimitMs);
  mChild.start(QIODevice::ReadWrite);
  if (mChild.state() == QProcess::NotRunning) return;
  // Written as the child reads it, on the event loop; closed once all is written.
  mChild.write(markdown.toUtf8());
  mChild.closeWriteChannel();
}

PluginReadmeConversion::~PluginReadmeConversion() {
  mChild.disconnect(this);
  // Killed, it is gone at once; that much is waited for, so that nothing of it is left.
  mChild.kill();
  mChild.waitForFinished();
}

void PluginReadmeConversion::ReadPage() {
  mPage += mChild.readAllStandardOutput();
  if (mDone && mPage.size() > kLongestPage)
    Finish(std::nullopt, QStringLiteral("wrote more than %1 bytes").arg(kLongestPage));
}

void PluginReadmeConversion::Finish(std::optional<QString> body, const QString& failure) {
  if (!mDone) return;
  const Done done = std::exchange(mDone, nullptr);
  mLimit.stop();
  mChild.disconnect(this);
  mChild.kill();
  mPage.clear();
  if (!body) DebugExtensions::Log(QStringLiteral("The readme converter %1").arg(failure));
  deleteLater();  // its owner may also free it from `done`, later
  done(std::move(body));
}
