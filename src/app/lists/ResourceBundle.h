#pragma once
// Copies of show records on their way through the clipboard, so that records copied from one
// resource list paste into another list, show or window, also of another running instance. The
// text form (the clipboard payload, type "VestroStudio.ResourceBundle") is the entries back to
// back, each: class name, ",", number, ",", type, ",", byte count, ",", then exactly that many
// bytes of the record's own file image. No header, no separator.
//
// Reading checks every entry: an unknown class, a byte count that is negative or larger than
// what is left, or fields that do not end in a comma stop the reading; the entries before it
// stay. Every record class the bundle writes is read back, MIDI and serial triggers included.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Resource;

class ResourceBundle {
 public:
  static constexpr const char* kClipboardType = "VestroStudio.ResourceBundle";

  QList<std::shared_ptr<Resource>> res;
  QList<qint64> resID;
  QList<qint64> resType;

  void AddResource(const std::shared_ptr<Resource>& resource, qint64 number, qint64 type);
  // The text form; a record whose class the bundle does not carry is left out (and logged).
  QByteArray StringValue() const;
  // Replaces the entries by those read from the text; false when the text was cut short or
  // malformed (the entries read before that are kept).
  bool SetStringValue(const QByteArray& text);
  // Puts the text form on the clipboard; an empty bundle leaves the clipboard alone.
  void CopyToClipboard() const;

  // The bundle on the clipboard, or none when the clipboard holds none.
  static std::optional<ResourceBundle> GetFromClipboard();
  static bool IsBundleAvailable();
  // Whether the clipboard's bundle has an entry of the class (letter case ignored).
  static bool IsClassAvailable(const QString& className);
  // Whether the clipboard's bundle holds the record as it is now (same class, same file image);
  // false without one, or when the clipboard or the record cannot be read whole.
  static bool HoldsRecord(const Resource* record);
  // Whether the text holds an entry of the class; the walk stops where reading would.
  static bool HasClass(const QByteArray& text, const QString& className);

  // The class name the bundle writes for a record; empty for a class it does not carry.
  static QString ClassNameOf(const Resource& record);
  // A new empty record (number -1) of a class the bundle carries; none for any other name.
  static std::shared_ptr<Resource> RecordOfClass(const QString& className);
};
