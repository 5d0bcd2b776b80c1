#pragma once
// A plugin's readme converted by the converter program (vestro-readme) in a child process: the
// converter recurses on what it reads, so whatever a readme makes it do (crash, run out of stack,
// take memory or time) ends there. The child runs with limits on its address space, stack,
// processor time and core files, dies with the program, and is ended when it takes longer than
// its time, writes more than a page may hold, or its conversion is freed.
#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>

class PluginReadmeConversion : public QObject {
  Q_OBJECT

 public:
  // The address space the child may take: the converter and its copies of the longest readme
  // shown need less than half of it (115 MB, of which 60 resident); a readme that makes the
  // converter take more (4 MB of emphasis marks took it 790 MB) is cut.
  static constexpr qint64 kMemoryLimitBytes = 256LL * 1024 * 1024;
  // The child's stack: the converter descends once per nesting level the bound in front of it lets
  // through, a few kilobytes each.
  static constexpr qint64 kStackLimitBytes = 8LL * 1024 * 1024;
  // The most HTML the child may write: the longest readme shown makes a fraction of it.
  static constexpr qsizetype kLongestPage = 32 * 1024 * 1024;

  // body: the HTML of the readme's body (PluginReadme::BodyHtml); none when the conversion failed,
  // was cut at a limit or at `timeLimitMs`, or the converter could not be started.
  using Done = std::function<void(std::optional<QString> body)>;
  // Starts converting at once. `done` is called once, later, on this thread's event loop, unless
  // the conversion is freed first: that ends the child at once, and `done` is not called.
  PluginReadmeConversion(const QString& markdown, int timeLimitMs, Done done, QObject* parent = nullptr);
  ~PluginReadmeConversion() override;

  // The converter program: vestro-readme in ../libexec/vestro-studio beside the program's folder
  // (in the build tree as where installed), or the one SetProgram gave.
  static QString Program();
  // Conversions started from now on run `program` (a test's stand-in that crashes, hangs or
  // floods); an empty one runs the converter again.
  static void SetProgram(const QString& program);

 private:
  void ReadPage();
  void Finish(std::optional<QString> body, const QString& failure);

  QProcess mChild;
  QTimer mLimit;
  QByteArray mPage;
  Done mDone;
};
