#include "PatchList.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace PatchList {

qint64 Footprint(const nlohmann::ordered_json& profile) {
  if (!profile.is_object()) return 0;
  const auto found = profile.find("channelCount");
  if (found == profile.end()) return 0;
  if (found->is_number_unsigned()) return std::min<quint64>(found->get<quint64>(), kMaxNumber);
  if (found->is_number_integer()) return std::clamp<qint64>(found->get<qint64>(), 0, kMaxNumber);
  return 0;
}

void UniverseChannels(const QList<qint64>& counts, qint64 n, qint64& first, qint64& last) {
  first = 0;
  last = 0;
  qint64 i = 0;
  for (; i < n && i < counts.size(); ++i) {
    first = last + 1;
    last += counts[i];
  }
  if (i < n) {
    first = last + 1;
    last = -1;
  }
}

qint64 UniverseIndex(const QList<qint64>& counts, qint64 channel) {
  qint64 i = 0;
  for (; i < counts.size(); ++i) {
    if (channel <= counts[i]) return i;
    channel -= counts[i];
  }
  return i;
}

bool ChannelsFit(const QList<qint64>& counts, qint64 channel, qint64 count) {
  qint64 end = 0;
  for (qint64 size : counts) {
    const qint64 first = end + 1;
    end += size;
    if (channel >= first && channel <= end) return channel + count - 1 <= end;
  }
  return false;
}

qint64 FitChannel(const QList<qint64>& counts, qint64 channel, qint64 footprint) {
  const qint64 last = channel + footprint - 1;
  qint64 end = 0;
  for (qint64 size : counts) {
    const qint64 first = end + 1;
    end += size;
    if (channel >= first && channel <= end) return end < last ? end + 1 : channel;
  }
  return channel;
}

namespace {

qint64 PatchListFootprint(const Profiles& profiles, quint32 uuid) {
  const auto found = profiles.constFind(uuid);
  return found == profiles.constEnd() ? 0 : found->channels;
}

// The channels a fixture covers: none while its start channel is no number in the range.
qint64 PatchListCovered(const Profiles& profiles, const PatchedFixture& f) {
  return f.channelOutside ? 0 : PatchListFootprint(profiles, f.uuid);
}

// A profile as its cell reads it: "Wash, Extended (8 channels)". Built by appending: each of up to
// 16,000 rows has one.
QString PatchListProfileText(const ProfileInfo& profile) {
  QString text = profile.name;
  text.append(QLatin1String(", ")).append(profile.mode).append(QLatin1String(" (")).append(QString::number(profile.channels));
  return text.append(QLatin1String(profile.channels == 1 ? " channel)" : " channels)"));
}

// Marks every fixture that shares a channel with another: sorted by start channel, a fixture
// overlaps when it starts before an earlier one has ended or ends after the next one starts.
void MarkOverlaps(const std::vector<PatchedFixture>& patch, const Profiles& profiles, std::vector<bool>& overlaps) {
  std::vector<qint64> order(patch.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = qint64(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](qint64 a, qint64 b) { return patch[a].startChannel < patch[b].startChannel; });
  overlaps.assign(patch.size(), false);
  qint64 maxEnd = std::numeric_limits<qint64>::min();
  for (size_t k = 0; k < order.size(); ++k) {
    const PatchedFixture& f = patch[order[k]];
    const qint64 footprint = PatchListCovered(profiles, f);
    if (footprint <= 0) continue;
    const qint64 end = f.startChannel + footprint - 1;
    if (f.startChannel <= maxEnd) overlaps[order[k]] = true;
    for (size_t next = k + 1; next < order.size(); ++next) {
      const PatchedFixture& g = patch[order[next]];
      if (PatchListCovered(profiles, g) <= 0) continue;
      if (g.startChannel <= end) overlaps[order[k]] = true;
      break;
    }
    maxEnd = std::max(maxEnd, end);
  }
}

}  // namespace

std::vector<Row> BuildRows(View view, const std::vector<PatchedFixture>& patch, const Universes& universes,
                           const Profiles& profiles) {
  const QList<qint64>& counts = universes.channels;
  std::vector<bool> overlaps;
  MarkOverlaps(patch, profiles, overlaps);

  std::vector<qint64> order(patch.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = qint64(i);
  auto profileName = [&](quint32 uuid) {
    const auto found = profiles.constFind(uuid);
    return found == profiles.constEnd() ? QString() : found->name;
  };
  switch (view) {
    case View::kChannel:
      std::stable_sort(order.begin(), order.end(),
                       [&](qint64 a, qint64 b) { return patch[a].startChannel < patch[b].startChannel; });
      break;
    case View::kFixture:
      std::stable_sort(order.begin(), order.end(),
                       [&](qint64 a, qint64 b) { return patch[a].fixtureNumber < patch[b].fixtureNumber; });
      break;
    case View::kType:
      std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
        const PatchedFixture& x = patch[a];
        const PatchedFixture& y = patch[b];
        if (x.uuid != y.uuid) {
          const int byName = QString::compare(profileName(x.uuid), profileName(y.uuid), Qt::CaseInsensitive);
          if (byName != 0) return byName < 0;
          // Two types of one name stay in separate groups.
          if (x.uuid != y.uuid) return x.uuid < y.uuid;
        }
        return x.fixtureNumber < y.fixtureNumber;
      });
      break;
  }

  std::vector<Row> rows;
  rows.reserve(patch.size() + counts.size() * 3 + 4);
  auto header = [&](Kind kind, qint64 value) {
    Row row;
    row.kind = kind;
    row.value = value;
    rows.push_back(row);
  };
  auto empty = [&](Kind kind, qint64 first, qint64 value) {
    Row row;
    row.kind = kind;
    row.first = first;
    row.value = value;
    rows.push_back(row);
  };

  if (view == View::kFixture) header(kFixtureHeader, qint64(patch.size()));
  qint64 universe = 0;
  qint64 nextChannel = 1;
  qint64 lastNumber = 0;
  quint32 lastUuid = 0;
  for (qint64 index : order) {
    const PatchedFixture& f = patch[index];
    if (view == View::kChannel) {
      const qint64 u = UniverseIndex(counts, f.startChannel) + 1;
      while (universe < u) {
        ++universe;
        qint64 first = 0, last = 0;
        UniverseChannels(counts, universe, first, last);
        if (nextChannel < first) {
          empty(kEmptySlot, nextChannel, first - nextChannel);
          nextChannel = first;
        }
        header(kUniverseHeader, universe);
      }
      // A start channel outside the range takes no channels and leaves none unpatched.
      if (nextChannel < f.startChannel && u <= universes.universeCount && !f.channelOutside)
        empty(kEmptySlot, nextChannel, f.startChannel - nextChannel);
    } else if (view == View::kFixture) {
      if (lastNumber + 1 < f.fixtureNumber) empty(kEmptyFixture, lastNumber + 1, f.fixtureNumber - lastNumber - 1);
    } else if (f.uuid != lastUuid) {
      if (lastUuid != 0) empty(kEmptyType, 0, lastUuid);
      header(kTypeHeader, f.uuid);
      lastUuid = f.uuid;
    }
    Row row;
    row.fixtureIndex = index;
    row.overlaps = overlaps[index];
    const qint64 footprint = PatchListCovered(profiles, f);
    row.outsideUniverse = f.channelOutside || !ChannelsFit(counts, f.startChannel, footprint);
    rows.push_back(row);
    // A fixture running past its universe covers none of the next one's channels.
    if (!f.channelOutside) nextChannel = std::max(nextChannel, f.startChannel + footprint);
    qint64 first = 0, last = 0;
    UniverseChannels(counts, universe, first, last);
    if (view == View::kChannel && last < nextChannel && last >= 0) nextChannel = last + 1;
    lastNumber = f.fixtureNumber;
  }

  switch (view) {
    case View::kChannel: {
      // The universe the last fixture lies in, or none before the first header.
      qint64 first = 0, last = 0;
      UniverseChannels(counts, universe, first, last);
      while (universe < universes.universeCount) {
        ++universe;
        UniverseChannels(counts, universe, first, last);
        if (nextChannel < first) {
          empty(kEmptySlot, nextChannel, first - nextChannel);
          nextChannel = first;
        }
        header(kUniverseHeader, universe);
      }
      // What the last universe holds after its last fixture is unpatched too, so that a row
      // always leads to the free channels at the end of the patch.
      if (first > 0 && last >= nextChannel) empty(kEmptySlot, nextChannel, last - nextChannel + 1);
      break;
    }
    case View::kFixture:
      empty(kEmptyFixture, lastNumber + 1, 0);
      break;
    case View::kType:
      if (lastUuid == 0) header(kFixtureHeader, 0);
      empty(kEmptyType, 0, lastUuid);
      break;
  }
  return rows;
}

QStringList CellTexts(const Row& row, const std::vector<PatchedFixture>& patch, const Profiles& profiles) {
  switch (row.kind) {
    case kFixtureRow: {
      if (row.fixtureIndex < 0 || row.fixtureIndex >= qint64(patch.size()))
        return {QString(), QString(), QString(), QString()};
      const PatchedFixture& f = patch[row.fixtureIndex];
      const auto found = profiles.constFind(f.uuid);
      return {f.FixtureText(), f.ChannelText(), f.name,
              found == profiles.constEnd() ? QStringLiteral("Missing") : PatchListProfileText(*found)};
    }
    case kEmptySlot:
      return {QStringLiteral(" \u2013 "), QString::number(row.first), QString(), QString()};
    case kEmptyFixture:
      return {QString::number(row.first), QStringLiteral(" - "), QString(), QString()};
    case kEmptyType:
      return {QStringLiteral(" - "), QStringLiteral(" - "), QString(), QString()};
    default:
      return {QString(), QString(), QString(), QString()};
  }
}

QString UniverseRangeText(const QList<qint64>& counts, qint64 universe) {
  qint64 first = 0, last = 0;
  UniverseChannels(counts, universe, first, last);
  if (last > 0) return QStringLiteral("(%1 Channels, %2 thru %3)").arg(last - first + 1).arg(first).arg(last);
  return QStringLiteral("(Channels %1 and higher)").arg(first);
}

QString BandText(const Row& row, const Universes& universes, const Profiles& profiles) {
  const auto plural = [](qint64 n, QLatin1String word) {
    // Built by appending: a list of 16,000 fixtures has thousands of these rows.
    return QString::number(n).append(u' ').append(word).append(QLatin1String(n == 1 ? " " : "s ")).append(u'\u2192');
  };
  switch (row.kind) {
    case kUniverseHeader: {
      const qint64 n = row.value;
      if (n > universes.universeCount)
        return QStringLiteral("No Universe (Add Additional Universes in Universe Patch) ");
      const QString name = n - 1 < universes.names.size() ? universes.names[n - 1] : QString();
      QString text = QStringLiteral("Universe %1 ").arg(n);
      if (!name.isEmpty() && name.compare(QStringLiteral("Untitled Universe"), Qt::CaseInsensitive) != 0 &&
          name.compare(QStringLiteral("Universe %1").arg(n), Qt::CaseInsensitive) != 0)
        text += QStringLiteral("(%1) ").arg(name);
      return text;
    }
    case kFixtureHeader:
      return row.value ? QStringLiteral("%1 Patched Fixtures").arg(row.value) : QStringLiteral("No Patched Fixtures");
    case kTypeHeader: {
      const auto found = profiles.constFind(quint32(row.value));
      if (found == profiles.constEnd()) return QStringLiteral("Missing Fixture Profile");
      return QStringLiteral("%1 (%2)").arg(found->name, found->mode);
    }
    case kEmptySlot:
      return plural(row.value, QLatin1String("Unpatched Channel"));
    case kEmptyFixture:
      return row.value ? plural(row.value, QLatin1String("Unused Fixture"))
                       : QStringLiteral("Next Available Fixture \u2192");
    case kEmptyType: {
      const auto found = profiles.constFind(quint32(row.value));
      if (row.value == 0 || found == profiles.constEnd() || found->name.isEmpty())
        return QStringLiteral("Add Fixtures \u2192");
      return QStringLiteral("Add More %1 (%2) \u2192").arg(found->name, found->mode);
    }
    case kFixtureRow:
      break;
  }
  return QString();
}

QStringList BandForms(const Row& row, const Universes& universes, const Profiles& profiles) {
  const QString whole = BandText(row, universes, profiles);
  const auto counted = [&row](const QString& word) { return QStringLiteral("%1 %2 \u2192").arg(row.value).arg(word); };
  switch (row.kind) {
    case kUniverseHeader: {
      qint64 first = 0, last = 0;
      UniverseChannels(universes.channels, row.value, first, last);
      const QString range = last > 0 ? QStringLiteral("(%1 thru %2)").arg(first).arg(last)
                                     : QStringLiteral("(%1 and higher)").arg(first);
      return {whole + QStringLiteral("  ") + UniverseRangeText(universes.channels, row.value),
              whole + QStringLiteral("  ") + range, whole.trimmed()};
    }
    case kEmptySlot:
      return {whole, counted(QStringLiteral("Unpatched"))};
    case kEmptyFixture:
      return row.value ? QStringList{whole, counted(QStringLiteral("Unused"))}
                       : QStringList{whole, QStringLiteral("Next Fixture \u2192")};
    case kEmptyType: {
      const auto found = profiles.constFind(quint32(row.value));
      if (row.value == 0 || found == profiles.constEnd() || found->name.isEmpty()) return {whole};
      return {whole, QStringLiteral("Add More %1 \u2192").arg(found->name), QStringLiteral("Add More \u2192")};
    }
    default:
      return {whole};
  }
}

qint64 NextFixture(const std::vector<PatchedFixture>& patch) {
  const auto last = std::find_if(patch.rbegin(), patch.rend(), [](const PatchedFixture& f) { return !f.fixtureOutside; });
  return last == patch.rend() ? 1 : std::min(last->fixtureNumber + 1, kMaxNumber);
}

qint64 NextChannel(const std::vector<PatchedFixture>& patch, const Profiles& profiles) {
  qint64 result = 1;
  for (const PatchedFixture& f : patch) {
    const auto found = profiles.constFind(f.uuid);
    if (found == profiles.constEnd() || f.channelOutside) continue;
    result = std::max(result, f.startChannel + found->channels);
  }
  return std::min(result, kMaxNumber);
}

qint64 Step(qint64 spacing, qint64 modeChannels, qint64 n) {
  switch (spacing) {
    case kTightestFit:
      return modeChannels;
    case kSkipping:
      return modeChannels + n;
    case kAdvancing:
      return n;
    default:
      return 0;
  }
}

AddPlan PlanAdd(const std::vector<PatchedFixture>& patch, quint32 uuid, qint64 fixture, qint64 channel, qint64 count,
                qint64 step, qint64 footprint, const QList<qint64>& counts) {
  AddPlan plan;
  QSet<qint64> taken;
  for (const PatchedFixture& f : patch)
    if (!f.fixtureOutside) taken.insert(f.fixtureNumber);
  const auto inRange = [](qint64 number) { return number >= 1 && number <= kMaxNumber; };
  for (qint64 j = 0; j < count; ++j) {
    while (taken.contains(fixture)) plan.skippedNumbers << fixture++;
    if (!inRange(fixture) || !inRange(channel)) {
      plan.leftOut = count - j;
      break;
    }
    PatchedFixture added;
    added.fixtureNumber = fixture;
    added.startChannel = channel;
    added.uuid = uuid;
    added.index = qint64(patch.size() + plan.added.size());
    plan.added.push_back(added);
    taken.insert(fixture);
    ++fixture;
    channel = FitChannel(counts, channel + step, footprint);
  }
  return plan;
}

QString PlanText(const AddPlan& plan) {
  QStringList sentences;
  if (!plan.skippedNumbers.isEmpty()) {
    QStringList numbers;
    for (qint64 n : plan.skippedNumbers) numbers << QString::number(n);
    sentences << QStringLiteral("Already patched, so skipped: fixture %1.").arg(numbers.join(QStringLiteral(", ")));
  }
  if (plan.leftOut > 0)
    sentences << QStringLiteral("%1 not added: fixture numbers and start channels run from 1 to %2.")
                     .arg(plan.leftOut == 1 ? QStringLiteral("1 fixture was")
                                            : QStringLiteral("%1 fixtures were").arg(plan.leftOut))
                     .arg(kMaxNumber);
  return sentences.join(u' ');
}

CellError ValidateCell(qint64 column, const QString& text, const std::vector<PatchedFixture>& patch, qint64 index,
                       qint64* value) {
  if (column != 0 && column != 1) return CellError::kNone;
  bool ok = false;
  const double number = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(number)) return CellError::kNotANumber;
  const double whole = std::trunc(number);
  if (whole < 1 || whole > kMaxNumber) return CellError::kOutOfRange;
  const qint64 read = qint64(whole);
  if (value) *value = read;
  if (column == 0)
    for (size_t i = 0; i < patch.size(); ++i)
      if (qint64(i) != index && !patch[i].fixtureOutside && patch[i].fixtureNumber == read)
        return CellError::kNumberTaken;
  return CellError::kNone;
}

QString CellErrorText(CellError error, qint64 column) {
  const QString what = column == 0 ? QStringLiteral("A fixture number") : QStringLiteral("A start channel");
  switch (error) {
    case CellError::kNone:
      return QString();
    case CellError::kNotANumber:
      return QStringLiteral("%1 must be a number.").arg(what);
    case CellError::kOutOfRange:
      return QStringLiteral("%1 must lie from 1 to %2.").arg(what).arg(kMaxNumber);
    case CellError::kNumberTaken:
      return QStringLiteral("That fixture number is already patched.");
  }
  return QString();
}

}  // namespace PatchList
