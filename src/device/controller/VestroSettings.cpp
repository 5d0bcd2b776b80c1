#include <QUrl>

#include "NumberNotations.h"
#include "URLEncoding.h"
#include "controller/Vestro.h"

namespace {
QString SetPath(const char* group) { return QStringLiteral("/set.cgi?dst=") + QLatin1String(group); }

QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// One unbroken Base64 line (a line break inside a query value would reach the controller as part
// of the password), percent-encoded: the controller decodes the query, so a bare '+' would arrive
// as a blank and '/' or '=' could be taken for separators.
QString PasswordText(const QString& password) {
  return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(password.toUtf8().toBase64())));
}

QString ComponentText(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
}  // namespace

bool Vestro::RequestSetAudioVolume(qint64 volume, VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, SetPath("audio&volume=") + QString::number(volume), kRequestSetAudioVolume,
                         userData);
}

bool Vestro::RequestSetKeepAlive(qint64 time, VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, SetPath("keep-alive&time=") + QString::number(time), kRequestSetKeepAlive, userData);
}

bool Vestro::RequestSetLCDBacklight(qint64 level, VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, SetPath("lcd&backlight=") + QString::number(level), kRequestSetLCDBacklight,
                         userData);
}

bool Vestro::RequestSetLCDField(qint64 field, qint64 id, VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener,
                         SetPath("lcd&field=") + QString::number(field) + QStringLiteral("&id=") + QString::number(id),
                         kRequestSetLCDField, userData);
}

bool Vestro::RequestSetNet(const QString& name, qint64 interfaces, quint32 gateway, quint32 addressA, quint32 maskA,
                           bool dhcpA, quint32 addressB, quint32 maskB, bool dhcpB, quint8 networkOptions,
                           VSHTTPListener* listener, qint64 userData) {
  using StringConversions::IPToString;
  const QString query =
      SetPath("net") + QStringLiteral("&name=") + URLEncoding::URLEncodeString(name) + QStringLiteral("&interfaces=") +
      QString::number(interfaces) + QStringLiteral("&gateway=") + IPToString(gateway) + QStringLiteral("&ipA=") +
      IPToString(addressA) + QStringLiteral("&subA=") + IPToString(maskA) + QStringLiteral("&dhcpA=") + Flag(dhcpA) +
      QStringLiteral("&ipB=") + IPToString(addressB) + QStringLiteral("&subB=") + IPToString(maskB) +
      QStringLiteral("&dhcpB=") + Flag(dhcpB) + QStringLiteral("&netOpt=") + QString::number(networkOptions);
  return SendHTTPRequest(listener, query, kRequestSetNet, userData);
}

bool Vestro::RequestSetPassword(const QString& currentPassword, const QString& newPassword, VSHTTPListener* listener,
                                qint64 userData) {
  return SendHTTPRequest(listener,
                         SetPath("passwd") + QStringLiteral("&old=") + PasswordText(currentPassword) +
                             QStringLiteral("&new=") + PasswordText(newPassword),
                         kRequestSetPassword, userData);
}

bool Vestro::RequestSetSDCard(qint64 mode, VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, SetPath("sdcard&mode=") + QString::number(mode), kRequestSetSDCard, userData);
}

bool Vestro::RequestSetStationColor(qint64 station, qint64 button, const QString& key, const Color& colour,
                                    VSHTTPListener* listener, qint64 userData) {
  QString query = SetPath("stcol&");
  if (station >= 0) query += QStringLiteral("station=") + QString::number(station) + u'&';
  if (button >= 1) query += QStringLiteral("button=") + QString::number(button) + u'&';
  query += key + u'=' + StringConversions::ColorToString(colour);
  return SendHTTPRequest(listener, query, kRequestSetStationColor, userData);
}

bool Vestro::RequestSetTimeManual(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                                  const QString& timeZone, quint8 formatFlags, VSHTTPListener* listener,
                                  qint64 userData) {
  const QString query = SetPath("time") +
                        QStringLiteral("&year=%1&month=%2&day=%3&hour=%4&minute=%5&second=%6")
                            .arg(year)
                            .arg(month)
                            .arg(day)
                            .arg(hour)
                            .arg(minute)
                            .arg(second) +
                        QStringLiteral("&timezone=") + URLEncoding::URLEncodeString(timeZone) +
                        QStringLiteral("&format=") + QString::number(formatFlags);
  return SendHTTPRequest(listener, query, kRequestSetTime, userData);
}

bool Vestro::RequestSetTimeNTP(const QString& ntpList, const QString& timeZone, quint8 formatFlags,
                               VSHTTPListener* listener, qint64 userData) {
  const QString query = SetPath("time") + QStringLiteral("&ntpList=") + URLEncoding::URLEncodeString(ntpList) +
                        QStringLiteral("&timezone=") + URLEncoding::URLEncodeString(timeZone) +
                        QStringLiteral("&format=") + QString::number(formatFlags);
  return SendHTTPRequest(listener, query, kRequestSetTime, userData);
}

bool Vestro::RequestSetVariableScope(const QString& volatileNames, const QString& nonVolatileNames,
                                     VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener,
                         SetPath("var&volatile=") + ComponentText(volatileNames) + QStringLiteral("&nonvolatile=") +
                             ComponentText(nonVolatileNames),
                         kRequestSetVariableScope, userData);
}
