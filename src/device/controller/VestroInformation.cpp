#include <QUrl>

#include "live/LiveRecords.h"
#include "controller/Vestro.h"
#include "controller/VestroLive.h"

namespace {
QString GetPath(const char* request) { return QStringLiteral("/get.cgi?req=") + QLatin1String(request); }
}  // namespace

bool Vestro::RequestButtonValues(VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, GetPath("bv"), kRequestButtonValues, userData);
}

bool Vestro::RequestCPUInfo(VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, GetPath("cpu"), kRequestCPUInfo, userData);
}

bool Vestro::RequestCueStackInfo(VSHTTPListener* listener, const QString& name, bool cueStack,
                                 const QVariant& userData) {
  QString path = GetPath(cueStack ? "csi" : "pzi");
  if (!name.isEmpty()) path += QStringLiteral("&name=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
  return SendHTTPRequest(listener, path, kRequestCueStackInfo, userData);
}

bool Vestro::RequestDMXInput(VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, GetPath("in"), kRequestDMXInput, userData);
}

bool Vestro::RequestFadeEngineData(VSHTTPListener* listener, const QVariant& userData) {
  return SendHTTPRequest(listener, GetPath("fed"), kRequestFadeEngineData, userData);
}

bool Vestro::RequestNetworkInfo(VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, GetPath("net"), kRequestNetworkInfo, userData);
}

bool Vestro::RequestPlaybackInfo(VSHTTPListener* listener, qint64 playback) {
  return SendHTTPRequest(listener, GetPath("epi&id=") + QString::number(playback), kRequestPlayback, playback);
}

bool Vestro::RequestPlaybackOutput(VSHTTPListener* listener, qint64 userData) {
  return SendHTTPRequest(listener, GetPath("po"), kRequestPlaybackOutput, userData);
}

bool Vestro::RequestPlaybackValues(VSHTTPListener* listener, qint64 playback) {
  return SendHTTPRequest(listener, GetPath("p") + QString::number(playback), kRequestPlayback, playback);
}

bool Vestro::RequestRecordStreamInfo(VSHTTPListener* listener) {
  return SendHTTPRequest(listener, GetPath("rs"), kRequestRecordStreamInfo, qint64(0));
}

bool Vestro::RequestSMPTEInfo(VSHTTPListener* listener, const QVariant& userData) {
  return SendHTTPRequest(listener, GetPath("smpte"), kRequestSMPTEInfo, userData);
}

bool Vestro::RequestSystemLog(VSHTTPListener* listener, const QVariant& userData, const QByteArray& cursor) {
  if (ipAddress().isEmpty()) return false;
  if (Supports(LiveRecords::kLOGR)) {
    if (!hasWebSocket()) return false;
    mLive->Send(LiveRecords::LogRequest(cursor));
    return true;
  }
  return SendHTTPRequest(listener, GetPath("log"), kRequestSystemLog, userData);
}

bool Vestro::RequestTimeInfo(VSHTTPListener* listener, const QVariant& userData) {
  return SendHTTPRequest(listener, GetPath("ti"), kRequestTimeInfo, userData);
}

bool Vestro::RequestTimeStatus(VSHTTPListener* listener, const QVariant& userData) {
  return SendHTTPRequest(listener, GetPath("ts"), kRequestTimeStatus, userData);
}

bool Vestro::RequestVariables(VSHTTPListener* listener, const QVariant& userData) {
  return SendHTTPRequest(listener, GetPath("var&id=*"), kRequestVariables, userData);
}

bool Vestro::RequestZoneData(VSHTTPListener* listener, const QVariant& userData) {
  return SendHTTPRequest(listener, GetPath("zones"), kRequestZoneData, userData);
}
