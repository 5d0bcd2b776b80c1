#pragma once
// One running instance per user: the first listens on a local socket in a folder only this user
// can enter; a second launch hands its documents to it there and ends. Each end checks that the
// other runs as the same user before a path is handed over or taken. A hand-over is one line per
// absolute path (UTF-8), ended by closing the connection. A socket's path may be longer than a
// socket address holds (a deep runtime or temporary folder): both ends then reach it through an
// open descriptor of its folder.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class InstanceHandover : public QObject {
  Q_OBJECT

 public:
  // Bounds on what one connection may hand over.
  static constexpr int kMaxPaths = 256;
  static constexpr qsizetype kMaxBytes = 256 * 1024;
  static constexpr int kConnectTimeoutMs = 1000;

  // The socket of this user: in $XDG_RUNTIME_DIR when set, else in the folder
  // "vestro-studio-<uid>" of the temporary folder (made private to the user). Empty when that
  // folder is not the user's alone: the program then runs without hand-overs.
  static QString ServerName();

  // Hands the paths to a running instance; false when none answers or the one that answers is not
  // this user's.
  static bool HandOver(const QStringList& paths, const QString& serverName = ServerName());

  // Listens for hand-overs; every path that arrives from this user goes to `receive`, in order.
  // False when the socket cannot be made.
  explicit InstanceHandover(std::function<void(const QString& path)> receive, QObject* parent = nullptr);
  ~InstanceHandover() override;
  bool Listen(const QString& serverName = ServerName());

  // The paths of one hand-over's bytes: absolute paths only, empty lines and the rest dropped.
  static QStringList Paths(const QByteArray& bytes);

 private:
  QLocalServer mServer;
  // The descriptor of the socket's folder while the server is reached through it, else -1.
  int mFolder = -1;
  std::function<void(const QString&)> mReceive;
};
