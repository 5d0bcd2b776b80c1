#pragma once
// The tests' door to a controller object's file requests, which no page of the program reaches:
// the same requests with the same answers, on the device it is made for. The device names this
// class among the few that may make them.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

#include "controller/Vestro.h"

class TestDeviceFiles {
 public:
  explicit TestDeviceFiles(Vestro& device) : mDevice(device) {}

  bool GetDirectoryListingFromPath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                   const QVariant& userData) {
    return mDevice.GetDirectoryListingFromPath(prefix, path, listener, userData);
  }
  bool RequestCopyFile(const QString& prefix, const QString& source, const QString& destination,
                       VSWebDAVListener* listener, const QVariant& userData) {
    return mDevice.RequestCopyFile(prefix, source, destination, listener, userData);
  }
  bool RequestCreateDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                              const QVariant& userData) {
    return mDevice.RequestCreateDirectory(prefix, path, listener, userData);
  }
  bool RequestDeletePath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                         const QVariant& userData) {
    return mDevice.RequestDeletePath(prefix, path, listener, userData);
  }
  bool RequestLoadFile(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                       const QVariant& userData) {
    return mDevice.RequestLoadFile(prefix, path, listener, userData);
  }
  bool RequestLoadResource(const QString& prefix, const QString& path, VSWebDAVRecord* record,
                           std::optional<Vestro::ByteRange> range, VSWebDAVListener* listener,
                           const QVariant& userData) {
    return mDevice.RequestLoadResource(prefix, path, record, range, listener, userData);
  }
  bool RequestMoveFile(const QString& prefix, const QString& source, const QString& destination,
                       VSWebDAVListener* listener, const QVariant& userData, bool replace = false) {
    return mDevice.RequestMoveFile(prefix, source, destination, listener, userData, replace);
  }
  bool RequestStoreFile(const QString& prefix, const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                        const QVariant& userData) {
    return mDevice.RequestStoreFile(prefix, path, data, listener, userData);
  }
  bool RequestStoreResource(const QString& prefix, const Vestro::RecordImage& record, VSWebDAVListener* listener,
                            const QVariant& userData) {
    return mDevice.RequestStoreResource(prefix, record, listener, userData);
  }

 private:
  Vestro& mDevice;
};
