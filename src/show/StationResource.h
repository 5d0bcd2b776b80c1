#pragma once
// A station that the controller serves (its own built-in station, a button station, an I/O
// interface, a touchscreen station), kept as the configuration text "station.cfg" in the station's
// folder; its buttons, contacts, outputs, ports and pages are records beside it. The record holds
// the parsed tree and reads and writes each top-level setting through a typed accessor; settings
// that no accessor names stay in the tree and are written back with it.
#include <QString>
#include <memory>

#include "LibConfig.h"
#include "NumberNotations.h"
#include "Resource.h"

class StationResource : public Resource {
 public:
  // Number -1 and an empty tree.
  StationResource();

  // ".cfg", the extension of its file; FileName() does not use it.
  QString FileExtension() const override { return QStringLiteral(".cfg"); }
  // "station.cfg" whatever the number or name; the folder tells stations apart.
  QString FileName() const override;
  std::shared_ptr<Resource> NewInstance() const override;

  // The tree, made empty first when there is none.
  LibConfig::ConfigRef config();
  void setConfig(LibConfig::ConfigRef config) { mConfig = std::move(config); }

  // Typed settings. An absent key reads as the value given; a present integer that is not a plain
  // number reads as the tree converts it.
  qint64 station() const { return Int("station", -1); }  // address, 1..64
  void setStation(qint64 value) { SetInt("station", value); }
  QString name() const { return Text("name"); }
  void setName(const QString& value) { SetText("name", value); }
  QString zone() const { return Text("zone"); }
  void setZone(const QString& value) { SetText("zone", value); }
  // 0 built-in station, 1 button station or I/O interface, 4 touchscreen station.
  qint64 driverID() const { return Int("driverID", -1); }
  void setDriverID(qint64 value) { SetInt("driverID", value); }
  QString style() const { return Text("style"); }  // model name ("Selvane", "Tarbel", ...)
  void setStyle(const QString& value) { SetText("style", value); }
  qint64 hubID() const { return Int("hubID", -1); }  // 0 any hub, 1..32
  void setHubID(qint64 value) { SetInt("hubID", value); }
  qint64 colorID() const { return Int("color", 0); }  // 0 white, 1 black, 2 ivory, 3 almond
  void setColorID(qint64 value) { SetInt("color", value); }
  qint64 sizeID() const { return Int("sizeID", 0); }
  void setSizeID(qint64 value) { SetInt("sizeID", value); }
  // The counts default to the built-in station's (8 buttons, contacts and outputs, 2 ports) when
  // driverID is 0, else to 0.
  qint64 buttons() const { return Int("buttons", BuiltInCount(8)); }
  void setButtons(qint64 value) { SetInt("buttons", value); }
  qint64 contacts() const { return Int("contacts", BuiltInCount(8)); }
  void setContacts(qint64 value) { SetInt("contacts", value); }
  qint64 outputs() const { return Int("outputs", BuiltInCount(8)); }
  void setOutputs(qint64 value) { SetInt("outputs", value); }
  qint64 ports() const { return Int("ports", BuiltInCount(2)); }
  void setPorts(qint64 value) { SetInt("ports", value); }
  bool hasPages() const { return Flag("hasPages"); }
  void setHasPages(bool value) { SetFlag("hasPages", value); }
  bool enablePageNav() const { return Flag("enablePageNav"); }
  void setEnablePageNav(bool value) { SetFlag("enablePageNav", value); }
  qint64 viewportWidth() const { return Int("viewportWidth", 640); }
  void setViewportWidth(qint64 value) { SetInt("viewportWidth", value); }
  qint64 viewportHeight() const { return Int("viewportHeight", 400); }
  void setViewportHeight(qint64 value) { SetInt("viewportHeight", value); }
  // 0 no scaling, 1 stretch, 2 fit from centre, 3 fill from centre, 4 fit from top left, 5 fill
  // from top left.
  qint64 viewportScaleMode() const { return Int("viewportScaleMode", 4); }
  void setViewportScaleMode(qint64 value) { SetInt("viewportScaleMode", value); }
  bool viewportExtendBackground() const { return Flag("viewportExtendBackground"); }
  void setViewportExtendBackground(bool value) { SetFlag("viewportExtendBackground", value); }
  bool webAccess() const { return Flag("webAccess"); }
  void setWebAccess(bool value) { SetFlag("webAccess", value); }
  QString userName() const { return Text("userName"); }
  void setUserName(const QString& value) { SetText("userName", value); }
  QString password() const { return Text("password"); }  // as the user typed it
  void setPassword(const QString& value) { SetText("password", value); }

  // The colour of indicator state `index` (0..8, any other index being "recorded"), kept as
  // "RRGGBB[AA]" under "onColor", "user1Color", ...; an absent or unreadable text reads as the
  // cleared colour, black with alpha 255.
  Color colors(qint64 index) const;
  void setColors(qint64 index, const Color& colour);

 protected:
  // The writer's text of the tree (empty without a tree).
  QByteArray EncodeImage() const override;
  // A new tree parsed from the text, and `valid` set. A text that does not parse clears `valid`
  // and leaves the tree as it was: a tree read only in part is never taken for the file.
  void DecodeImage(const QByteArray& image) override;

 private:
  qint64 Int(const char* key, qint64 absent) const;
  void SetInt(const char* key, qint64 value);
  bool Flag(const char* key) const { return Int(key, 0) != 0; }
  void SetFlag(const char* key, bool value) { SetInt(key, value ? 1 : 0); }
  QString Text(const char* key) const;
  void SetText(const char* key, const QString& value);
  qint64 BuiltInCount(qint64 count) const { return driverID() == 0 ? count : 0; }

  LibConfig::ConfigRef mConfig;
};
