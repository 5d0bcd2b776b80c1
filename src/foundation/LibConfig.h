#pragma once
// The nested configuration text of the controller's settings files ("show.cfg", "patch.cfg",
// "station.cfg", ...): groups of `name = value;` entries, "(" lists ")", words and quoted text.
// A file is read into a tree of Config nodes, changed by comma-separated paths such as
// "dmx,universes,3,name", and written back whole with StringValue(0).
#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "ShowValueNotations.h"

namespace LibConfig {

class Config;
// Nodes hold their children by reference: a node handed out by a getter is the node in the tree.
using ConfigRef = std::shared_ptr<Config>;

// One value of the tree: the raw text of its token exactly as written (quotes and escapes
// included, never converted), a child node, or unset (only in lists, for slots a path setter
// skipped). "Nothing" from a lookup is an unset value as well.
class Value {
 public:
  enum class Kind { Unset, Text, Node };

  Value() = default;
  Value(QByteArray text) : mKind(Kind::Text), mText(std::move(text)) {}
  Value(const char* text) : Value(QByteArray(text)) {}
  // A null node makes an unset value.
  Value(ConfigRef node) : mKind(node ? Kind::Node : Kind::Unset), mNode(std::move(node)) {}

  Kind kind() const { return mKind; }
  bool IsUnset() const { return mKind == Kind::Unset; }
  bool IsText() const { return mKind == Kind::Text; }
  bool IsNode() const { return mKind == Kind::Node; }
  // Empty unless IsText().
  const QByteArray& Text() const { return mText; }
  // Null unless IsNode().
  const ConfigRef& Node() const { return mNode; }

 private:
  Kind mKind = Kind::Unset;
  QByteArray mText;
  ConfigRef mNode;
};

// Returns the next token of `text` and shortens `text` to what follows it; empty when no token is
// left. A "{" or "(" token runs to its matching closing bracket (brackets inside quoted text and
// comments do not count); an unclosed one runs to the end of the text.
QByteArray GetNextToken(QByteArray& text);

// `text` with four spaces put in front of it once per level (a negative level counts as 0).
QByteArray Indent(const QByteArray& text, qint64 level);

// The whole number a value's text gives where libconfig (and so the controller) reads an integer
// setting: decimal digits after an optional "-" or "+", or "0x" (or "0X") and hexadecimal digits
// without a sign, either followed by "L" or "LL" for a 64-bit setting. Without that suffix the
// setting holds 32 bits: a decimal number must fit them, and hexadecimal digits are its bits
// (0xFFFFFFFF is -1, as libconfig writes -1 in hexadecimal); with it, 64 bits alike. None for any
// other text (a real, a quoted text, "256l", "-0x10") and for a number beyond its bits, which
// libconfig would wrap or cut to the limit as it reads it.
std::optional<qint64> IntegerValue(QByteArrayView text);

// One node of a configuration tree. A node with list elements is a list; any other node is a
// group (an empty list reads and writes as an empty group). Group entry names may repeat and keep
// their case; path lookups ignore case.
class Config {
 public:
  Config() = default;
  virtual ~Config() = default;
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // Parses the body of a group (a whole file, or the inside of a "{" block) and appends its
  // entries. Returns false on a syntax error; the node then holds exactly what it held before the
  // call, and parseError() says what is wrong and on which line.
  virtual bool AddDataToConfig(const QByteArray& text);
  // Parses the body of a list (the inside of a "(" block) and appends its elements; failure as
  // for AddDataToConfig.
  virtual bool AddListToConfig(const QByteArray& text);

  // Typed getters: `defaultValue` when the path holds nothing or a node.
  // True exactly for the unquoted word "true" in any case.
  virtual bool GetBoolValue(const QString& path, bool defaultValue) const;
  // The node at the path; null when the path holds text or nothing.
  virtual ConfigRef GetConfigValue(const QString& path) const;
  // The leading decimal number of the text, 0 when it starts with none (quoted text reads as 0).
  virtual double GetDoubleValue(const QString& path, double defaultValue) const;
  virtual qint64 GetIntValue(const QString& path, qint64 defaultValue) const;
  // The number of a field that takes `least` to `most`, bounded to that range here so that no sum
  // of it overflows: in range only for a text whose IntegerValue lies inside it, otherwise the
  // nearest bound to that number (to what GetIntValue reads where the text gives none), with the
  // raw text as written (quotes included) kept for showing. A path that holds no text gives
  // `absent`, in range, when there is one, and otherwise an empty text outside the range.
  StringConversions::FieldNumber GetFieldNumber(const QString& path, qint64 least, qint64 most,
                                                std::optional<qint64> absent) const;
  // Quoted text comes back unquoted with its escapes decoded; other text unchanged.
  virtual QString GetStringValue(const QString& path, const QString& defaultValue) const;
  // The value at the path, unset for nothing. A list element comes back as held when `asHeld` is
  // true; otherwise as text (a node as its written form, an unset element as empty text).
  virtual Value GetValue(const QString& path, bool asHeld) const;

  // Removes the entry or list element at the path; false when there is none.
  virtual bool RemoveValue(const QString& path);

  // Setters create the groups and lists a path needs; false when the path runs through text or
  // an unset element, uses a negative index (or one of a million or more), or would store a name
  // or raw text that does not read back as one word or one quoted text.
  virtual bool SetBoolValue(const QString& path, bool value);
  virtual bool SetDoubleValue(const QString& path, double value);
  virtual bool SetIntValue(const QString& path, qint64 value);
  // Stores `text` quoted and escaped; with `removeIfEmpty` an empty text removes the entry.
  virtual bool SetStringValue(const QString& path, const QString& text, bool removeIfEmpty);
  // Stores a raw token text or a node as it is.
  virtual bool SetValue(const QString& path, const Value& value);

  // This node's entries or elements as text lines at the given indentation level.
  virtual QByteArray StringValue(qint64 level) const;

  // Makes this node a deep copy of `other`: its entries and elements replaced by copies that share
  // no node with `other`, so that changing one tree never changes the other.
  void CopyFrom(const Config& other);
  // True when StringValue() of both trees would be the same text (names and raw texts exactly as
  // written, letter case included), found without writing either tree out.
  bool WritesSameTextAs(const Config& other) const;

  // The number of list elements; 0 for a group.
  qint64 listCount() const { return _list.size(); }
  bool IsList() const { return !_list.isEmpty(); }
  // The group's entries (parallel names and values) and the list's elements, in text order.
  const QByteArrayList& names() const { return _names; }
  const QList<Value>& values() const { return _values; }
  const QList<Value>& list() const { return _list; }

  // Empty after a parse that succeeded; else "Line N: what is wrong" for the last failed parse.
  const QString& parseError() const { return mParseError; }

 protected:
  QList<Value> _list;
  QByteArrayList _names;
  QList<Value> _values;

 private:
  friend class Parser;
  static bool IsComment(const QByteArray& token);
  static QByteArray VariantStringValue(const Value& value, qint64 level);
  bool Parse(const QByteArray& text, bool asList);
  static bool SameText(const Value& a, const Value& b);
  void AppendText(QByteArray& out, qint64 level) const;
  static void AppendValue(QByteArray& out, const Value& value, qint64 level);

  QString mParseError;
};

// A configuration file's text read whole: a new tree, or none and what is wrong with the text.
template <typename Tree>
struct ParsedText {
  std::shared_ptr<Tree> tree;  // null when the text does not parse
  QString error;               // "Line N: what is wrong" when it does not
};

// Logs that the named file could not be read, and why.
void LogUnreadable(const QString& fileName, const QString& error);

// The one way a configuration file's text is read: into a new Tree (Config or a subclass) that
// holds all of it, or into no tree at all, never one read in part. A failure is logged with the
// file's name; what to tell the owner or the user is the caller's.
template <typename Tree = Config>
ParsedText<Tree> ParseText(const QByteArray& text, const QString& fileName) {
  auto tree = std::make_shared<Tree>();
  if (tree->AddDataToConfig(text)) return {std::move(tree), QString()};
  LogUnreadable(fileName, tree->parseError());
  return {nullptr, tree->parseError()};
}

}  // namespace LibConfig
