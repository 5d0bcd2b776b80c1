#include "catalogue/DeviceExtensions.h"

#include "catalogue/Device.h"

namespace DeviceExtensions {
namespace {
enum class Family { Vestro1, Vestro2, Vestro3, Tarbel, QuentaNode, None };

// The families are tried in this order; the first that fits decides.
Family FamilyOf(qint64 id) {
  if (IsVestro1(id)) return Family::Vestro1;
  if (IsVestro2(id)) return Family::Vestro2;
  if (IsVestro3(id)) return Family::Vestro3;
  if (IsTarbel(id)) return Family::Tarbel;
  if (IsQuentaNode(id)) return Family::QuentaNode;
  return Family::None;
}

// Within generations 2 and 3, bits 4 to 7 select the model.
qint64 ModelBits(qint64 id) { return id & 0xF0; }

QString Bracketed(const char* word, qint64 id) { return QStringLiteral("%1 (%2)").arg(QLatin1String(word)).arg(id); }

struct ModelEntry {
  Family family;
  qint64 bits;
  const char* code;
  const char* name;
  const char* description;
  qint64 ports;
  const char* thumbnail;
};

// The named controller models of generations 2 and 3.
constexpr ModelEntry kModels[] = {
    {Family::Vestro2, 0xA0, "VM-2A", "Vestro 2 Rack",
     "Rack mountable Vestro with 4 bi-directional DMX port modules, 2 Ethernet ports, 8 function buttons, 8 contact "
     "closures, 8 digital outputs, 2 serial ports, audio input/output, and an LCD display.",
     4, "VM_2A_Tiny"},
    {Family::Vestro2, 0xB0, "VM-2B", "Vestro 2 Pocket",
     "Miniature Vestro with 2 bi-directional DMX port modules, 1 Ethernet port, 2 function buttons, 2 contact "
     "closures, 2 digital outputs, 1 serial port, and audio output.",
     2, "VM_2B_Tiny"},
    {Family::Vestro2, 0xE0, "VM-2C", "Vestro 2 Rail",
     "DIN or surface mounted Vestro with 2 DMX input ports, 2 DMX output ports, 1 Ethernet port, 8 function "
     "buttons, 8 contact closures, 8 digital outputs, 2 serial ports, audio input/output, and an LCD display.",
     4, "VM_2D_Tiny"},
    {Family::Vestro2, 0xD0, "VM-2D", "Vestro 2 Rail",
     "DIN or surface mounted Vestro with 4 bi-directional DMX ports, 1 Ethernet port, 8 function buttons, 8 "
     "contact closures, 8 digital outputs, 2 serial ports, audio input/output, and an LCD display.",
     4, "VM_2D_Tiny"},
    {Family::Vestro3, 0x40, "VM-3A", "Vestro 3 Base", "Miniature Vestro with 1 Ethernet port.", 0, "VM_3A_Tiny"},
    {Family::Vestro3, 0x50, "VM-3B", "Vestro 3 Base T",
     "Miniature Vestro with 2 bi-directional isolated RJ45 DMX ports, and 1 Ethernet port.", 2, "VM_3B_Tiny"},
    {Family::Vestro3, 0x70, "VM-3C", "Vestro 3 Base TX",
     "Miniature Vestro with 2 bi-directional isolated RJ45 DMX ports, 1 Ethernet port, 2 function buttons, 2 "
     "contact closures, 2 digital outputs, 1 serial port, and audio input/output.",
     2, "VM_3C_Tiny"},
    {Family::Vestro3, 0xA0, "VM-3D", "Vestro 3 Slot",
     "Compact DIN mountable PoE powered Vestro with 4 smart module slots, 2 Ethernet ports, and audio input/output.", 4,
     "VM_3D_Tiny"},
    {Family::Vestro3, 0xB0, "VM-3E", "Vestro 3 Slot+",
     "Compact DIN mountable PoE powered Vestro with 4 smart module slots, 4 bi-directional isolated terminal-block "
     "DMX ports, 2 Ethernet ports, and audio input/output.",
     8, "VM_3E_Tiny"},
    {Family::Vestro3, 0x10, "VM-3F", "Vestro 3 Rack",
     "Rack mountable Vestro with 8 smart module slots, 2 Ethernet ports, 8 function buttons, and audio "
     "input/output.",
     8, "VM_3F_Tiny"},
};

// The named model of a generation-2 or generation-3 id, or nullptr. The family wildcard id
// names no model.
const ModelEntry* FindModel(qint64 id) {
  const Family family = FamilyOf(id);
  if (id == kVestro3AnyModel) return nullptr;
  for (const ModelEntry& entry : kModels) {
    if (entry.family == family && entry.bits == ModelBits(id)) return &entry;
  }
  return nullptr;
}

const char* const kVestro1Codes[] = {"Unknown", "VM-1A", "VM-1B", "VM-1C", "VM-1D", "VM-1P", "VM-1E", "VM-1F", "VM-1G"};
}  // namespace

QString GetModelFromID(qint64 id) {
  switch (FamilyOf(id)) {
    case Family::Vestro1:
      if (id == -1) return QString();
      if (id >= 0 && id < qint64(std::size(kVestro1Codes))) return QLatin1String(kVestro1Codes[id]);
      return Bracketed("Vestro", id);
    case Family::Vestro2:
    case Family::Vestro3:
      if (id == kVestro3AnyModel) return QStringLiteral("VM-3X");
      if (const ModelEntry* entry = FindModel(id)) return QLatin1String(entry->code);
      return Bracketed(FamilyOf(id) == Family::Vestro2 ? "Vestro 2" : "Vestro 3", id);
    case Family::Tarbel:
      if ((id & 0xFF) == 0) return QStringLiteral("TB-7*");
      if ((id & 0xFF) == 0x10) return QStringLiteral("TB-7");
      return Bracketed("Tarbel", id);
    case Family::QuentaNode:
      if ((id & 0xFF) == 0) return QStringLiteral("NQ-2");
      return Bracketed("Quenta Node", id);
    case Family::None:
      break;
  }
  return Bracketed("Device", id);
}

QString GetNameFromID(qint64 id) {
  if (const ModelEntry* entry = FindModel(id)) return QLatin1String(entry->name);
  return QStringLiteral("Generic Vestro");
}

QString GetDescriptionFromID(qint64 id) {
  if (const ModelEntry* entry = FindModel(id)) return QLatin1String(entry->description);
  return QStringLiteral(
      "A generic device if the target Vestro is not known.\n"
      "Choose this item to reveal the maximum options across all Vestro devices.");
}

qint64 GetPortCountFromID(qint64 id) {
  if (const ModelEntry* entry = FindModel(id)) return entry->ports;
  // Model bits 0 stand for a controller of the family whose exact model is not known.
  const Family family = FamilyOf(id);
  if ((family == Family::Vestro2 || family == Family::Vestro3) && ModelBits(id) == 0) return 4;
  return -1;
}

QString GetRevisionFromID(qint64 id) { return QString(QChar(u'A' + int((id & 0xF00) >> 8))); }

QString GetThumbnailFromID(qint64 id) {
  if (const ModelEntry* entry = FindModel(id)) return QLatin1String(entry->thumbnail);
  return QStringLiteral("Unknown_Tiny");
}

bool IsVestro1(qint64 id) { return id < 100; }
bool IsVestro1(const Device& device) { return IsVestro1(device.model); }
bool IsVestro1or2(qint64 id) { return id < 4096; }
bool IsVestro2(qint64 id) { return id >= 100 && id <= 4095; }
bool IsVestro2(const Device& device) { return IsVestro2(device.model); }
bool IsVestro2or3(qint64 id) { return (id >= 100 && id <= 4095) || (id >= 8192 && id <= 12287); }
bool IsVestro2or3(const Device& device) { return IsVestro2or3(device.model); }
bool IsVestro3(qint64 id) { return (id & 0xF000) == 0x2000; }
bool IsVestro3(const Device& device) { return IsVestro3(device.model); }
bool IsTarbel(qint64 id) { return (id & 0xF000) == 0x1000; }
bool IsTarbel(const Device& device) { return IsTarbel(device.model); }
bool IsQuentaNode(qint64 id) { return (id & 0xF000) == 0x3000; }
}  // namespace DeviceExtensions
