#include "VariablesTable.h"

#include <QSet>
#include <algorithm>

#include "LibConfig.h"
#include "NaturalOrder.h"
#include "ShowConfig.h"

namespace {
struct FileVariable {
  QString name;
  QString value;
  bool nonVolatile = false;
  // Its place among the list's elements.
  qint64 index = 0;
};

// The groups of the file's list; its comments and other elements are no variables.
QList<FileVariable> VariablesOfFile(const LibConfig::Config& file) {
  QList<FileVariable> variables;
  const LibConfig::ConfigRef list = file.GetConfigValue(QStringLiteral("variables"));
  if (!list) return variables;
  for (qint64 i = 0; i < list->listCount(); ++i) {
    if (!list->list().at(i).IsNode()) continue;
    const QString at = QString::number(i) + QLatin1Char(',');
    variables.append({list->GetStringValue(at + QStringLiteral("name"), QString()),
                      list->GetStringValue(at + QStringLiteral("value"), QString()),
                      list->GetBoolValue(at + QStringLiteral("non-volatile"), false), i});
  }
  return variables;
}

void WriteVariable(ShowConfig& config, qint64 index, const QString& name, const QString& value, bool nonVolatile) {
  const QString at = QStringLiteral("variables,%1,").arg(index);
  config.SetStringValue(at + QStringLiteral("name"), name, false);
  config.SetStringValue(at + QStringLiteral("value"), value, false);
  if (nonVolatile) config.SetBoolValue(at + QStringLiteral("non-volatile"), true);
}

QString VariableNameKey(const QString& name) { return name.toCaseFolded(); }

// Whether the row has a place in the file.
bool IsStored(const VariableRow& row) { return row.nonVolatile || row.hasDefault || row.kept; }

// Rewrites what differs between entry `index` and the row; true when anything did.
bool UpdateVariable(ShowConfig& config, qint64 index, const VariableRow& row) {
  const QString at = QStringLiteral("variables,%1,").arg(index);
  bool changed = false;
  if (VariableNameKey(config.GetStringValue(at + QStringLiteral("name"), QString())) != VariableNameKey(row.name)) {
    config.SetStringValue(at + QStringLiteral("name"), row.name, false);
    changed = true;
  }
  if (config.GetStringValue(at + QStringLiteral("value"), QString()) != row.defaultValue) {
    config.SetStringValue(at + QStringLiteral("value"), row.defaultValue, false);
    changed = true;
  }
  if (config.GetBoolValue(at + QStringLiteral("non-volatile"), false) != row.nonVolatile) {
    if (row.nonVolatile)
      config.SetBoolValue(at + QStringLiteral("non-volatile"), true);
    else
      config.RemoveValue(at + QStringLiteral("non-volatile"));
    changed = true;
  }
  return changed;
}
}  // namespace

quint64 VariableRowKeys::Next() {
  static quint64 last = 0;
  return ++last;
}

qsizetype VariablesTable::RowOfKey(quint64 key) const {
  for (qsizetype row = 0; row < rows.size(); ++row)
    if (rows[row].key == key) return row;
  return -1;
}

qsizetype VariablesTable::RowForVariable(const QString& name) const {
  for (qsizetype row = 0; row < rows.size(); ++row)
    if (rows[row].name.compare(name, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

QHash<QString, qsizetype> VariablesTable::NameIndex() const {
  QHash<QString, qsizetype> index;
  index.reserve(rows.size());
  // The first row of a name wins, as a search from the top finds it.
  for (qsizetype row = rows.size() - 1; row >= 0; --row) index.insert(VariableNameKey(rows[row].name), row);
  return index;
}

bool VariablesTable::MergeFile(const LibConfig::Config& file) {
  QHash<QString, qsizetype> index = NameIndex();
  bool added = false;
  for (const FileVariable& variable : VariablesOfFile(file)) {
    const QString key = VariableNameKey(variable.name);
    qsizetype row = index.value(key, -1);
    if (row < 0) {
      VariableRow fresh;
      fresh.name = variable.name;
      rows.append(fresh);
      row = rows.size() - 1;
      index.insert(key, row);
      added = true;
    }
    rows[row].defaultValue = variable.value;
    rows[row].hasDefault = !variable.value.isEmpty();
    rows[row].nonVolatile = variable.nonVolatile;
    rows[row].kept = true;
    rows[row].fileName = variable.name;
  }
  return added;
}

VariablesTable::LiveMerge VariablesTable::MergeLive(const QList<LiveVariable>& variables) {
  LiveMerge merge;
  QHash<QString, qsizetype> index = NameIndex();
  QSet<QString> received;
  received.reserve(variables.size());
  for (const LiveVariable& variable : variables) {
    const QString key = VariableNameKey(variable.name);
    received.insert(key);
    qsizetype row = index.value(key, -1);
    if (row >= 0) {
      VariableRow& found = rows[row];
      found.currentValue = variable.value;
      found.hasCurrent = true;
      if (found.nonVolatile != variable.nonVolatile) {
        found.nonVolatile = variable.nonVolatile;
        merge.flagsChanged = true;
      }
    } else {
      VariableRow fresh;
      fresh.name = variable.name;
      fresh.currentValue = variable.value;
      // A later list that names it among the non-volatile ones marks it then.
      fresh.liveOnly = !variable.nonVolatile;
      rows.append(fresh);
      row = rows.size() - 1;
      index.insert(key, row);
      merge.rowsChanged = true;
    }
    rows[row].reportedName = variable.name;
  }
  const qsizetype before = rows.size();
  // A variable the user is making, which the running show never held, is no variable it dropped.
  rows.removeIf(
      [&](const VariableRow& row) { return row.hasCurrent && !received.contains(VariableNameKey(row.name)); });
  if (rows.size() != before) merge.rowsChanged = true;
  return merge;
}

bool VariablesTable::RemoveLiveOnly() {
  return rows.removeIf([](const VariableRow& row) { return row.liveOnly; }) > 0;
}

void VariablesTable::Sort() {
  const int column = sortColumn;
  auto compare = [column](const VariableRow& a, const VariableRow& b) -> qint64 {
    switch (column) {
      case kNameColumn:
        return NaturalOrder::NaturalSort(a.name, b.name);
      case kDefaultColumn:
        return a.defaultValue.compare(b.defaultValue);
      case kCurrentColumn:
        return a.currentValue.compare(b.currentValue);
      default:
        return qint64(a.nonVolatile) - qint64(b.nonVolatile);
    }
  };
  const bool up = ascending;
  std::stable_sort(rows.begin(), rows.end(), [&](const VariableRow& a, const VariableRow& b) {
    const qint64 order = compare(a, b);
    return up ? order < 0 : order > 0;
  });
}

std::shared_ptr<ShowConfig> VariablesTable::BuildConfig() const { return ApplyTo(ShowConfig()); }

std::shared_ptr<ShowConfig> VariablesTable::ApplyTo(const LibConfig::Config& file) const {
  auto config = std::make_shared<ShowConfig>();
  config->CopyFrom(file);
  QHash<QString, qsizetype> rowOfEntry;
  for (qsizetype row = rows.size() - 1; row >= 0; --row)
    if (IsStored(rows[row]) && !rows[row].fileName.isEmpty())
      rowOfEntry.insert(VariableNameKey(rows[row].fileName), row);
  const QList<FileVariable> entries = VariablesOfFile(file);
  QHash<QString, qsizetype> lastEntry;
  for (qsizetype entry = 0; entry < entries.size(); ++entry)
    lastEntry.insert(VariableNameKey(entries[entry].name), entry);
  // From the end, so that removing an entry moves none still to be looked at; the entry a row
  // was read from comes before its earlier namesakes.
  QSet<QString> changed;
  for (qsizetype entry = entries.size() - 1; entry >= 0; --entry) {
    const QString key = VariableNameKey(entries[entry].name);
    const qsizetype row = rowOfEntry.value(key, -1);
    const QString at = QStringLiteral("variables,%1").arg(entries[entry].index);
    if (row < 0) {
      config->RemoveValue(at);
    } else if (entry == lastEntry.value(key)) {
      if (UpdateVariable(*config, entries[entry].index, rows[row])) changed.insert(key);
    } else if (changed.contains(key)) {
      config->RemoveValue(at);
    }
  }
  const LibConfig::ConfigRef list = config->GetConfigValue(QStringLiteral("variables"));
  qint64 index = list ? list->listCount() : 0;
  for (const VariableRow& row : rows) {
    if (!IsStored(row) || (!row.fileName.isEmpty() && lastEntry.contains(VariableNameKey(row.fileName)))) continue;
    WriteVariable(*config, index++, row.name, row.defaultValue, row.nonVolatile);
  }
  // A file with no variable left holds none of them.
  if (index == 0 && !entries.isEmpty()) config->RemoveValue(QStringLiteral("variables"));
  return config;
}

void VariablesTable::Stored() {
  for (VariableRow& row : rows) row.fileName = IsStored(row) ? row.name : QString();
}

std::shared_ptr<ShowConfig> VariablesTable::Normalised(const LibConfig::Config& file) {
  auto config = std::make_shared<ShowConfig>();
  qint64 index = 0;
  for (const FileVariable& variable : VariablesOfFile(file))
    WriteVariable(*config, index++, variable.name, variable.value, variable.nonVolatile);
  return config;
}

QString VariablesTable::VolatileNames() const {
  QStringList names;
  for (const VariableRow& row : rows)
    if (!row.nonVolatile) names << row.name;
  return names.join(QLatin1Char(','));
}

QString VariablesTable::NonVolatileNames() const {
  QStringList names;
  for (const VariableRow& row : rows)
    if (row.nonVolatile) names << row.name;
  return names.join(QLatin1Char(','));
}
