// Where the DMX channels of a mode sit: every channel with its DMX break and offsets, the channels
// of a geometry used through GeometryReference elements placed once per reference.
#include <QHash>
#include <QSet>
#include <limits>

#include "GDTFHelpers.h"

namespace GDTFHelpers {

namespace {
// A DMX break as GDTF writes it; what is not a positive number counts as break 1 (so does
// "Overwrite" on a channel that no reference overwrites).
qint64 BreakNumber(const QString& text) {
  const qint64 number = LeadingInteger(text);
  return number >= 1 ? number : 1;
}

// A channel whose break is "Overwrite" takes the break and offset of its reference's last Break.
bool IsOverwrite(const QString& text) { return text.compare(u"Overwrite", Qt::CaseInsensitive) == 0; }

// An offset of a referenced geometry's channel moved to where the reference's Break starts.
qint64 Shifted(qint64 offset, qint64 start) {
  qint64 shifted = 0;
  if (qAddOverflow(offset, start - 1, &shifted))
    return offset > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
  return shifted;
}

// The tree's depth is bounded when it is parsed, so the recursion is too.
template <typename Visit>
void ForEachElement(const XmlElement& element, const Visit& visit) {
  visit(element);
  for (const auto& child : element.children()) ForEachElement(*child, visit);
}

// The GeometryReference elements of a mode's geometry tree, and which top-level geometry each
// named geometry belongs to.
class References {
 public:
  explicit References(const XmlElement& mode) {
    const XmlElement* modes = mode.parent();
    const XmlElement* fixtureType = modes ? modes->parent() : nullptr;
    const QList<const XmlElement*> tops = fixtureType ? TopLevelGeometries(*fixtureType) : QList<const XmlElement*>();
    // The mode's own geometry tree holds its references; when it names none that exists, every tree may.
    QList<const XmlElement*> roots;
    for (const XmlElement* top : tops) {
      if (top->Attribute(u"Name") == mode.Attribute(u"Geometry")) {
        roots = {top};
        break;
      }
    }
    if (roots.isEmpty()) roots = tops;
    for (const XmlElement* root : std::as_const(roots)) {
      ForEachElement(*root, [&](const XmlElement& element) {
        if (element.name() == u"GeometryReference") mUses[element.Attribute(u"Geometry")].append(Use{root, &element});
      });
    }
    if (mUses.isEmpty()) return;
    for (const XmlElement* top : tops) {
      ForEachElement(*top, [&](const XmlElement& element) {
        const QString name = element.Attribute(u"Name");
        if (!name.isEmpty() && !mTopOf.contains(name)) mTopOf.insert(name, top);
      });
    }
  }

  // The top-level geometry whose copies a channel of the named geometry describes: one that the
  // mode's tree references from outside itself. Null for a channel of its own.
  const XmlElement* CopiedGeometry(const QString& geometryName) {
    const XmlElement* top = mTopOf.value(geometryName);
    if (!top) return nullptr;
    auto known = mReferencesOf.constFind(top);
    if (known == mReferencesOf.constEnd()) {
      QList<const XmlElement*> references;
      for (const Use& use : mUses.value(top->Attribute(u"Name")))
        if (use.root != top) references.append(use.reference);
      known = mReferencesOf.insert(top, references);
    }
    return known->isEmpty() ? nullptr : top;
  }

  // The references to a geometry CopiedGeometry gave, in document order.
  QList<const XmlElement*> Of(const XmlElement* copied) const { return mReferencesOf.value(copied); }

 private:
  struct Use {
    const XmlElement* root;
    const XmlElement* reference;
  };
  QHash<QString, QList<Use>> mUses;  // by the name of the geometry they reference
  QHash<QString, const XmlElement*> mTopOf;
  QHash<const XmlElement*, QList<const XmlElement*>> mReferencesOf;
};

// A DMX channel of the mode with an offset, as written.
struct ModeChannel {
  const XmlElement* element = nullptr;
  QList<qint64> offsets;
  const XmlElement* copied = nullptr;  // the referenced top-level geometry it describes, if any
};

class Placement {
 public:
  explicit Placement(const XmlElement& mode) : mModeName(mode.Attribute(u"Name")) {}

  ChannelLayout Result() { return std::move(mLayout); }

  // False once the layout is full.
  bool Place(PlacedChannel placed) {
    if (qsizetype(mLayout.channels.size()) >= kMaxPlacedChannels) {
      Report(QStringLiteral("Mode \"%1\" places more than %2 DMX channels; the rest are left out")
                 .arg(mModeName)
                 .arg(kMaxPlacedChannels));
      return false;
    }
    if (placed.dmxBreak == kProfileBreak)
      mLayout.highestOffset = std::max(mLayout.highestOffset, placed.offsets.last());
    mLayout.channels.push_back(std::move(placed));
    return true;
  }

  bool PlaceOwn(const ModeChannel& channel) {
    return Place({channel.element, nullptr, channel.offsets, BreakNumber(channel.element->Attribute(u"DMXBreak"))});
  }

  // One copy of a referenced geometry's channel, at the reference's Break for the channel's break.
  bool PlaceCopy(const ModeChannel& channel, const XmlElement& reference) {
    const QString breakText = channel.element->Attribute(u"DMXBreak");
    const QList<const XmlElement*> breaks = reference.Children(u"Break");
    const XmlElement* chosen = nullptr;
    if (IsOverwrite(breakText)) {
      if (!breaks.isEmpty()) chosen = breaks.last();
    } else {
      for (const XmlElement* candidate : breaks) {
        if (BreakNumber(candidate->Attribute(u"DMXBreak")) == BreakNumber(breakText)) {
          chosen = candidate;
          break;
        }
      }
    }
    if (!chosen) {
      Report(
          QStringLiteral("Mode \"%1\": geometry reference \"%2\" has no Break for DMX break %3; its copies of "
                         "those channels are left out")
              .arg(mModeName, reference.Attribute(u"Name"),
                   IsOverwrite(breakText) ? QStringLiteral("\"Overwrite\"") : QString::number(BreakNumber(breakText))));
      return true;
    }
    const QString startText = chosen->Attribute(u"DMXOffset");
    const qint64 start = startText.isEmpty() ? 1 : LeadingInteger(startText);
    PlacedChannel placed{channel.element, &reference, {}, BreakNumber(chosen->Attribute(u"DMXBreak"))};
    for (qint64 offset : channel.offsets) placed.offsets.append(Shifted(offset, start));
    return Place(std::move(placed));
  }

 private:
  void Report(const QString& line) {
    if (!mLayout.problems.contains(line)) mLayout.problems.append(line);
  }

  QString mModeName;
  ChannelLayout mLayout;
};
}  // namespace

QList<const XmlElement*> TopLevelGeometries(const XmlElement& fixtureType) {
  QList<const XmlElement*> found;
  for (const XmlElement* geometries : fixtureType.Children(u"Geometries"))
    for (const auto& child : geometries->children()) found.append(child.get());
  return found;
}

ChannelLayout LayOutChannels(const XmlElement& mode) {
  References references(mode);
  std::vector<ModeChannel> channels;
  QHash<const XmlElement*, QList<qsizetype>> members;  // the channels of each copied geometry
  for (const XmlElement* element : mode.Path(u"DMXChannels/DMXChannel")) {
    const QString offset = element->Attribute(u"Offset");
    if (offset.isEmpty()) continue;  // a virtual channel occupies no slot
    ModeChannel channel;
    channel.element = element;
    for (QStringView field : QStringView(offset).split(u',')) channel.offsets.append(LeadingInteger(field));
    channel.copied = references.CopiedGeometry(element->Attribute(u"Geometry"));
    if (channel.copied) members[channel.copied].append(qsizetype(channels.size()));
    channels.push_back(std::move(channel));
  }

  Placement placement(mode);
  QSet<const XmlElement*> expanded;
  for (const ModeChannel& channel : channels) {
    if (!channel.copied) {
      if (!placement.PlaceOwn(channel)) break;
      continue;
    }
    if (expanded.contains(channel.copied)) continue;
    expanded.insert(channel.copied);
    const QList<qsizetype> group = members.value(channel.copied);
    for (const XmlElement* reference : references.Of(channel.copied))
      for (qsizetype index : group)
        if (!placement.PlaceCopy(channels[size_t(index)], *reference)) return placement.Result();
  }
  return placement.Result();
}

}  // namespace GDTFHelpers
