#pragma once
// A compact, writer-independent picture of a configuration tree, so tests can state a whole tree
// in one table cell: a group is {name=value;...}, a list (a,b), text [raw token], unset ~.
#include <QByteArray>

#include "LibConfig.h"

namespace LibConfigTest {

inline QByteArray Dump(const LibConfig::Config& node);

inline QByteArray Dump(const LibConfig::Value& value) {
  if (value.IsText()) return '[' + value.Text() + ']';
  if (value.IsNode()) return Dump(*value.Node());
  return "~";
}

inline QByteArray Dump(const LibConfig::Config& node) {
  QByteArray out;
  if (node.IsList()) {
    out += '(';
    for (qsizetype i = 0; i < node.list().size(); ++i) out += (i ? "," : "") + Dump(node.list()[i]);
    return out + ')';
  }
  out += '{';
  for (qsizetype i = 0; i < node.names().size(); ++i) out += node.names()[i] + '=' + Dump(node.values()[i]) + ';';
  return out + '}';
}

// Parses `text` into a new tree; null when the reader refuses it.
inline LibConfig::ConfigRef Parsed(const QByteArray& text) {
  auto config = std::make_shared<LibConfig::Config>();
  return config->AddDataToConfig(text) ? config : nullptr;
}

}  // namespace LibConfigTest
