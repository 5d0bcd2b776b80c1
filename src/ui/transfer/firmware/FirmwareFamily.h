#pragma once
// The four kinds of device whose firmware the program updates, with everything that differs
// between them: which shipped file is theirs, how a firmware file of theirs is named, what the
// user is asked and told, and how the file travels (HTTP upload or TFTP).
#include <QFileInfo>
#include <QString>
#include <optional>

class Device;

struct FirmwareFamily {
  enum class Kind { Vestro3, Vestro2, Tarbel, Node };

  Kind kind = Kind::Vestro3;
  QString baseName;      // shipped file names begin with it: "vestro"
  QString extension;     // without the dot: "v3f"
  QString fileTypeName;  // the chooser's file type: "x-application/vestro"
  QString chooserTitle;
  QString confirmMessage;  // followed by the version text and "?"
  QString confirmExplanation;
  QString finishedText;     // the status line after a finished update
  bool controller = false;  // the two downgrade checks apply
  bool tftp = false;        // sent by TFTP (else uploaded over HTTP)

  // The family of a device: a controller of generation 2 or 3, a touchscreen station (a
  // controller object with a station's model id, or a Touchscreen), or a network node. Nothing
  // for any other device; `problem` then says why ("Unknown Vestro Type", "Unknown Device Type").
  static std::optional<FirmwareFamily> ForDevice(const Device& device, QString* problem = nullptr);
  static FirmwareFamily ForKind(Kind kind);

  // The firmware file of this family shipped in the resources folder; nothing when none ships.
  std::optional<QFileInfo> ShippedFile() const;
  // Why the file cannot be this family's firmware: a name that is not letters, a version and
  // this family's extension ("vestro5.1.2.v3f"), or a file that is missing, unreadable, empty or
  // (for TFTP) too large. Empty when it can be sent.
  QString FileProblem(const QString& filePath) const;
};
