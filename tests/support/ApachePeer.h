#pragma once
// Apache 2 with mod_dav as the controller's file channel for tests: its own apache2 process on
// 127.0.0.1 and a free port, with its own configuration in a private temporary folder, serving
// a fresh folder as "/sdcard" behind Basic authentication. "/sdcard/forbidden/" is refused to
// everyone (403). Stopped when the object goes away.
//
// Run as root, the server works as the unprivileged user www-data (Apache will not serve as
// root), and every file the test puts in the served folder is handed to that user so the
// server may change it; run as anyone else, it works as that user.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

class ApachePeer {
 public:
  ApachePeer();
  ~ApachePeer();
  ApachePeer(const ApachePeer&) = delete;
  ApachePeer& operator=(const ApachePeer&) = delete;

  // Starts the server and waits until it answers on its port. False, with errorText(), when it
  // could not be started.
  bool Start(const QString& userName = QStringLiteral("admin"), const QString& password = QStringLiteral("secret"));
  // Before Start: every request outside "/sdcard" (the HTTP interface and the live channel) goes
  // on to the peer at 127.0.0.1:port, so one address serves a whole controller.
  void ForwardOtherRequestsTo(quint16 port) { mForwardPort = port; }
  // Before Start: listen on this port of 127.0.0.1 (a controller's card answers on 80) rather
  // than on a free one.
  void ListenOn(quint16 port) { mPort = port; }
  // Before Start: requests of the method ("PUT", "DELETE", "GET", ...) for the served path
  // (relative to "/sdcard/") are refused (403), so a test can make one request fail.
  void Refuse(const QByteArray& method, const QString& relativePath);
  // Before a Start again: nothing is refused.
  void RefuseNothing() { mRefusals.clear(); }
  // Before Start: the server closes a kept-alive connection after this many milliseconds
  // without a request (Apache's default is five seconds).
  void CloseIdleConnectionsAfter(int milliseconds) { mKeepAliveMs = milliseconds; }
  void Stop();

  QString errorText() const { return mError; }
  // The server's parent process (its workers are its children).
  const QProcess& process() const { return mProcess; }
  // The server's error log so far, for failure messages.
  QString ErrorLog() const;
  // One line for each request the server has logged so far (it logs a request once it has
  // answered it): the client's port, which tells the connection, the number of requests that
  // connection carried before it, the method and the path, separated by spaces.
  QList<QByteArray> AccessLog() const;

  quint16 port() const { return mPort; }
  // "127.0.0.1:port", the form a test gives a device as its address.
  QString address() const;
  // "http://127.0.0.1:port/sdcard/"
  QString baseURL() const;
  QString userName() const { return mUserName; }
  QString password() const { return mPassword; }

  // The folder served as "/sdcard/".
  QString root() const;
  // Fixtures inside the served folder (relative paths, parents created as needed).
  bool WriteFile(const QString& relativePath, const QByteArray& data);
  bool MakeFolder(const QString& relativePath);
  QByteArray ReadFile(const QString& relativePath) const;
  bool Exists(const QString& relativePath) const;

 private:
  enum class Launch { Serving, PortTaken, Failed };

  bool HandToServer(const QString& path) const;
  // The server's configuration for mPort.
  QByteArray Configuration() const;
  // Starts apache2 on mPort and waits until it serves; PortTaken when another process holds it.
  Launch LaunchServer();

  QTemporaryDir mDir;
  QProcess mProcess;
  quint16 mPort = 0;
  quint16 mForwardPort = 0;
  int mKeepAliveMs = 5000;
  QByteArray mRefusals;
  // "User" and "Group" lines when started by root.
  QByteArray mUserLines;
  QString mUserName;
  QString mPassword;
  QString mError;
  // The account the server's workers run as when started by root; -1 when unchanged.
  int mServerUid = -1;
  int mServerGid = -1;
};
