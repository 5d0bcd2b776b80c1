#include "ApachePeer.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>
#include <QtGlobal>
#include <filesystem>

#include "TestFiles.h"
#include "WaitGuard.h"

namespace {
const QString kApache = QStringLiteral("/usr/sbin/apache2");
const QString kModules = QStringLiteral("/usr/lib/apache2/modules/");

// Where a started server serves its start's token, outside the served folder.
const QByteArray kTokenPath = QByteArrayLiteral("/peer-token");
// Tries at a free port before a start gives up: each is lost only to a rare race.
constexpr int kPortAttempts = 5;

quint16 FreePort() {
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost)) return 0;
  return server.serverPort();
}

// The body of what 127.0.0.1:port answers for the token's path; empty when nothing answered
// there in full (a server that keeps the connection open need not be waited for long).
QByteArray Token(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(1000)) return {};
  socket.write("GET " + kTokenPath + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  QByteArray reply;
  while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(1000)) reply += socket.readAll();
  reply += socket.readAll();
  if (socket.state() == QAbstractSocket::ConnectedState || !reply.startsWith("HTTP/1.1 200 ")) return {};
  const qsizetype body = reply.indexOf("\r\n\r\n");
  return body < 0 ? QByteArray() : reply.mid(body + 4);
}
}  // namespace

ApachePeer::ApachePeer() = default;

ApachePeer::~ApachePeer() {
  Stop();
  // Names the server wrote need not be valid UTF-8, which QDir cannot remove; the byte-wise
  // removal can.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(mDir.path()).toStdString()), ignored);
}

QString ApachePeer::address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }

QString ApachePeer::baseURL() const { return QStringLiteral("http://") + address() + QStringLiteral("/sdcard/"); }

QString ApachePeer::root() const { return mDir.filePath(QStringLiteral("sdcard")); }

QString ApachePeer::ErrorLog() const {
  QFile file(mDir.filePath(QStringLiteral("error.log")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QList<QByteArray> ApachePeer::AccessLog() const {
  QFile file(mDir.filePath(QStringLiteral("access.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = file.readAll().split('\n');
  lines.removeAll(QByteArray());
  return lines;
}

bool ApachePeer::HandToServer(const QString& path) const {
  if (mServerUid < 0) return true;
  return ::chown(QFile::encodeName(path).constData(), uid_t(mServerUid), gid_t(mServerGid)) == 0;
}

bool ApachePeer::Start(const QString& userName, const QString& password) {
  // A server that did not start says why, whichever test's setup asked for it.
  mError.clear();
  const auto told = qScopeGuard([this] {
    if (!mError.isEmpty()) qWarning("the web server did not start: %s", qPrintable(mError));
  });
  mUserName = userName;
  mPassword = password;
  if (!mDir.isValid()) {
    mError = QStringLiteral("no temporary folder");
    return false;
  }
  if (!QFileInfo::exists(kApache)) {
    mError = kApache + QStringLiteral(" is not installed");
    return false;
  }
  QDir dir(mDir.path());
  if (!dir.mkpath(QStringLiteral("sdcard")) || !dir.mkpath(QStringLiteral("lock")) ||
      !dir.mkpath(QStringLiteral("run"))) {
    mError = QStringLiteral("cannot create the server's folders");
    return false;
  }

  // Apache refuses to serve as root; its workers then run as an ordinary account.
  mUserLines.clear();
  if (::geteuid() == 0) {
    const passwd* account = ::getpwnam("www-data");
    if (!account) account = ::getpwnam("nobody");
    if (!account) {
      mError = QStringLiteral("no unprivileged account for the server");
      return false;
    }
    mServerUid = int(account->pw_uid);
    mServerGid = int(account->pw_gid);
    const group* group = ::getgrgid(account->pw_gid);
    mUserLines = QByteArray("User ") + account->pw_name + "\nGroup " + (group ? group->gr_name : "nogroup") + "\n";
  }

  // The {SHA} form of a password entry, which needs no helper program.
  const QByteArray passwordHash = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toBase64();
  if (!TestFiles::Write(mDir.filePath(QStringLiteral("users")), userName.toUtf8() + ":{SHA}" + passwordHash + "\n")) {
    mError = QStringLiteral("cannot write the password file");
    return false;
  }

  // A free port found here is closed again before the server binds it, so another process may
  // take it meanwhile: the server then cannot bind, and another free port is tried. A port the
  // test chose is kept.
  const bool choosePort = mPort == 0;
  for (int attempt = 1;; ++attempt) {
    if (choosePort) mPort = FreePort();
    const Launch launch = LaunchServer();
    if (launch == Launch::Serving) {
      mError.clear();
      return true;
    }
    if (launch == Launch::Failed) return false;
    if (!choosePort || attempt == kPortAttempts) {
      mError = QStringLiteral("port %1 is taken by another process: ").arg(mPort) + mError;
      return false;
    }
  }
}

QByteArray ApachePeer::Configuration() const {
  const QByteArray base = QFile::encodeName(mDir.path());
  const QByteArray modules = QFile::encodeName(kModules);
  QByteArray config;
  config += "ServerRoot \"" + base + "\"\n";
  config += "ServerName 127.0.0.1\n";
  config += "Listen 127.0.0.1:" + QByteArray::number(mPort) + "\n";
  config += "PidFile \"" + base + "/run/httpd.pid\"\n";
  config += "DefaultRuntimeDir \"" + base + "/run\"\n";
  config += "ErrorLog \"" + base + "/error.log\"\n";
  config += "LogLevel warn\n";
  // Start's own request for the token is none of the test's.
  config += "CustomLog \"" + base + "/access.log\" \"%{remote}p %k %m %U\" \"expr=%{REQUEST_URI} != '" + kTokenPath +
            "'\"\n";
  const char* const loaded[][2] = {
      {"mpm_event_module", "mod_mpm_event.so"},   {"authn_core_module", "mod_authn_core.so"},
      {"authn_file_module", "mod_authn_file.so"}, {"authz_core_module", "mod_authz_core.so"},
      {"authz_user_module", "mod_authz_user.so"}, {"auth_basic_module", "mod_auth_basic.so"},
      {"alias_module", "mod_alias.so"},           {"dav_module", "mod_dav.so"},
      {"dav_fs_module", "mod_dav_fs.so"}};
  for (const auto& module : loaded) {
    config += QByteArray("LoadModule ") + module[0] + " \"" + modules + module[1] + "\"\n";
  }
  config += mUserLines;
  config += "Timeout 30\nKeepAlive On\nLimitRequestBody 0\n";
  config += "KeepAliveTimeout " + QByteArray::number(mKeepAliveMs) + "ms\n";
  config += "DAVLockDB \"" + base + "/lock/DAVLock\"\n";
  config += "Alias " + kTokenPath + " \"" + base + "/token\"\n";
  config += "Alias /sdcard \"" + base + "/sdcard\"\n";
  config += "<Directory \"" + base + "/sdcard\">\n";
  config += "  DAV On\n  AuthType Basic\n  AuthName \"sdcard\"\n";
  config += "  AuthUserFile \"" + base + "/users\"\n  Require valid-user\n</Directory>\n";
  config += "<Location /sdcard/forbidden>\n  Require all denied\n</Location>\n";
  config += mRefusals;
  if (mForwardPort != 0) {
    // One address for the whole controller: the file channel here, the rest at the other peer.
    const QByteArray target = "127.0.0.1:" + QByteArray::number(mForwardPort);
    config += "LoadModule proxy_module \"" + modules + "mod_proxy.so\"\n";
    config += "LoadModule proxy_http_module \"" + modules + "mod_proxy_http.so\"\n";
    config += "LoadModule proxy_wstunnel_module \"" + modules + "mod_proxy_wstunnel.so\"\n";
    config += "ProxyPass /sdcard !\n";
    config += "ProxyPass " + kTokenPath + " !\n";
    config += "ProxyPass /vsws/ ws://" + target + "/vsws/\n";
    config += "ProxyPass / http://" + target + "/\n";
  }
  return config;
}

ApachePeer::Launch ApachePeer::LaunchServer() {
  // Whatever answers on the port is this server only when it serves this start's token.
  const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  if (!TestFiles::Write(mDir.filePath(QStringLiteral("token")), token) ||
      !TestFiles::Write(mDir.filePath(QStringLiteral("httpd.conf")), Configuration())) {
    mError = QStringLiteral("cannot write the configuration");
    return Launch::Failed;
  }
  // The log then tells this start only.
  QFile::remove(mDir.filePath(QStringLiteral("error.log")));

  // The workers must reach everything below the temporary folder.
  QDirIterator it(mDir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  bool handed = HandToServer(mDir.path());
  while (it.hasNext()) handed = HandToServer(it.next()) && handed;
  if (!handed) {
    mError = QStringLiteral("cannot hand the served folder to the server's account");
    return Launch::Failed;
  }

  mProcess.setProcessChannelMode(QProcess::MergedChannels);
  mProcess.start(kApache,
                 {QStringLiteral("-f"), mDir.filePath(QStringLiteral("httpd.conf")), QStringLiteral("-DFOREGROUND")});
  if (!mProcess.waitForStarted(WaitGuard::kGuardMs)) {
    mError = QStringLiteral("apache2 did not start: ") + mProcess.errorString();
    return Launch::Failed;
  }
  // A busy machine may take long to start the server: the last guard only ends a wait for one
  // that neither serves nor ends.
  const QDeadlineTimer deadline(WaitGuard::kGuardMs);
  while (!deadline.hasExpired() && mProcess.state() == QProcess::Running) {
    if (Token(mPort) == token) return Launch::Serving;
    mProcess.waitForFinished(50);
  }
  const bool exited = mProcess.state() != QProcess::Running;
  mError = QString::fromUtf8(mProcess.readAll()) + ErrorLog();
  Stop();
  // Apache's message for a listening socket it could not bind or listen on, here for a port in use.
  if (exited && mError.contains(QStringLiteral("make_sock:")) && mError.contains(QStringLiteral("Address already in use"))) {
    return Launch::PortTaken;
  }
  mError = QStringLiteral("apache2 did not answer: ") + mError;
  return Launch::Failed;
}

void ApachePeer::Stop() {
  if (mProcess.state() == QProcess::NotRunning) return;
  // SIGTERM makes the parent stop its workers before it exits.
  mProcess.terminate();
  if (!mProcess.waitForFinished(10000)) {
    mProcess.kill();
    mProcess.waitForFinished(5000);
  }
}

bool ApachePeer::MakeFolder(const QString& relativePath) {
  const QString path = QDir(root()).filePath(relativePath);
  if (!QDir().mkpath(path)) return false;
  // Hand over every folder from the served root down, the new parents included.
  bool handed = true;
  for (QString folder = QDir::cleanPath(path); folder.size() > root().size(); folder = QFileInfo(folder).path()) {
    handed = HandToServer(folder) && handed;
  }
  return handed;
}

bool ApachePeer::WriteFile(const QString& relativePath, const QByteArray& data) {
  const QString path = QDir(root()).filePath(relativePath);
  const QString folder = QFileInfo(relativePath).path();
  if (folder != QStringLiteral(".") && !MakeFolder(folder)) return false;
  return TestFiles::Write(path, data) && HandToServer(path);
}

QByteArray ApachePeer::ReadFile(const QString& relativePath) const {
  QFile file(QDir(root()).filePath(relativePath));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ApachePeer::Exists(const QString& relativePath) const {
  return QFileInfo::exists(QDir(root()).filePath(relativePath));
}

void ApachePeer::Refuse(const QByteArray& method, const QString& relativePath) {
  mRefusals += "<Location \"/sdcard/" + relativePath.toUtf8() + "\">\n  <Limit " + method +
               ">\n    Require all denied\n  </Limit>\n</Location>\n";
}
